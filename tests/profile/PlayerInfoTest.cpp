/*
 * Runs PlayerInfo inside a real engine world, with small catalogues and a preference store in
 * memory. Values written through the profile are looked up in the store and the other way round,
 * which shows that the profile keeps no copy of them. Ownership and selection join two sources:
 * the store holds ids and flags, and the catalogues decide which of those ids still count. Further
 * tests cover the balance event, the rule that the first profile stays, and the prefab with the
 * shipped data.
 */
#include "profile/PlayerInfo.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "profile/Prefs.h"

namespace {

using engine::PreferenceStore;

// Fills the list directly instead of parsing JSON, which would demand every key. Only the id is
// set, because ownership and selection are looked up by id.
CuesList Cues(std::vector<std::string> ids) {
  CuesList list;
  for (auto& id : ids) {
    CueStats cue;
    cue.cueId = id;
    list.cues.push_back(cue);
  }
  return list;
}

TablesList Tables(std::vector<std::string> ids) {
  TablesList list;
  for (auto& id : ids) {
    TableProperties table;
    table.tableId = id;
    list.tables.push_back(table);
  }
  return list;
}

PlayerAvatar Avatar(std::string id) {
  PlayerAvatar avatar;
  avatar.avatarId = std::move(id);
  return avatar;
}

// Opens an empty store for each test, so no flag or balance carries over. world is a member and is
// destroyed after TearDown, when the store is already closed; code that runs as the world goes
// must not rely on the test's store.
class PlayerInfoTest : public testing::Test {
 protected:
  void SetUp() override { store = &PreferenceStore::OpenInMemory(); }
  void TearDown() override { PreferenceStore::Close(); }

  // The returned reference points into an object owned by world, so it is good only while that
  // object lives.
  PlayerInfo& MakeProfile(CuesList cues = Cues({"cue_a", "cue_b", "cue_c", "cue_d"}),
                          TablesList tables = Tables({"table_a", "table_b", "table_c"})) {
    return *InstantiateProfile(std::move(cues), std::move(tables)).GetComponent<PlayerInfo>();
  }

  // The catalogues are assigned while the template builds its object, because the profile caches
  // its cues and tables at creation; setting them on the finished object could come too late. The
  // lambda captures by reference, which holds because the template is instantiated before this
  // function returns.
  engine::SceneObject& InstantiateProfile(
      CuesList cues = Cues({"cue_a", "cue_b", "cue_c", "cue_d"}),
      TablesList tables = Tables({"table_a", "table_b", "table_c"})) {
    AvatarsList avatars;
    avatars.avatars = {Avatar("avatar_player"), Avatar("avatar_fox")};
    avatars.defaultAvatar = Avatar("avatar_player");
    avatars.botAvatar = Avatar("avatar_bot");
    engine::Template prefab{"PlayerInfo", [&](engine::SceneObject& root) {
                              auto& profile = root.AddComponent<PlayerInfo>();
                              profile.cuesList = cues;
                              profile.tablesList = tables;
                              profile.avatarsList = avatars;
                            }};
    return world.Instantiate(prefab);
  }

  engine::Engine world;
  PreferenceStore* store = nullptr;
};

TEST_F(PlayerInfoTest, AFreshProfileIsNotSetUpAndOwnsNothing) {
  PlayerInfo& profile = MakeProfile();
  EXPECT_EQ(profile.PlayerName(), "");
  EXPECT_EQ(profile.PlayerAvatarId(), "");
  EXPECT_EQ(profile.CoinBalance(), 0.0f);
  EXPECT_FALSE(profile.IsNoAdsPurchased());
  EXPECT_TRUE(profile.OwnedCues().empty());
  EXPECT_TRUE(profile.OwnedTables().empty());
  EXPECT_FALSE(profile.IsInfoSetup());
  EXPECT_FALSE(profile.SelectedAvatar().has_value());
  EXPECT_FALSE(profile.GetSelectedCue().has_value());
  EXPECT_FALSE(profile.GetSelectedTable().has_value());
}

TEST_F(PlayerInfoTest, EveryPropertyReadsTheStoreAndEverySetterWritesIt) {
  PlayerInfo& profile = MakeProfile();
  profile.SetPlayerName("PLAYER 7");
  EXPECT_EQ(store->GetString("PlayerName"), "PLAYER 7");
  EXPECT_TRUE(profile.IsInfoSetup());
  // Written past the profile's setter, so the next check shows that being set up is worked out
  // from the stored name on each call.
  store->SetString("PlayerName", "");
  EXPECT_FALSE(profile.IsInfoSetup()) << "an emptied name means a first launch again";

  store->SetString("PlayerAvatarId", "avatar_fox");
  ASSERT_TRUE(profile.SelectedAvatar().has_value());
  EXPECT_EQ(profile.SelectedAvatar()->avatarId, "avatar_fox");
  // The setter accepts an id that no avatar has; only the lookup then comes back empty. Callers
  // have to handle a stored id without an avatar.
  profile.SetPlayerAvatarId("avatar_gone");
  EXPECT_FALSE(profile.SelectedAvatar().has_value());

  profile.SetSelectedCue("cue_c");
  EXPECT_EQ(store->GetString("SelectedCue"), "cue_c");
  EXPECT_EQ(profile.GetSelectedCue()->cueId, "cue_c");
  profile.SetSelectedTable("table_b");
  EXPECT_EQ(store->GetString("SelectedTable"), "table_b");
  EXPECT_EQ(profile.GetSelectedTable()->tableId, "table_b");

  profile.SetIsNoAdsPurchased(true);
  EXPECT_EQ(store->GetInt("NoAdsPurchasedState"), 1);
  store->SetFloat("CoinBalance", 321.0f);
  EXPECT_EQ(profile.CoinBalance(), 321.0f);
}

TEST_F(PlayerInfoTest, TheSpecialAvatarsComeFromTheCatalogue) {
  PlayerInfo& profile = MakeProfile();
  EXPECT_EQ(profile.DefaultAvatar().avatarId, "avatar_player");
  EXPECT_EQ(profile.BotAvatar().avatarId, "avatar_bot");
  EXPECT_EQ(profile.GetAvatar("avatar_fox")->avatarId, "avatar_fox");
  EXPECT_FALSE(profile.GetAvatar("avatar_bot").has_value())
      << "the computer's avatar is not for picking";
}

// The list is expected in catalogue order: buying d, a, c yields a, c, d, and dropping c leaves a,
// d.
TEST_F(PlayerInfoTest, OwnedCuesFollowTheCatalogueOrderNotTheOrderOfPurchase) {
  PlayerInfo& profile = MakeProfile();
  profile.AddToOwnedCues("cue_d");
  profile.AddToOwnedCues("cue_a");
  profile.AddToOwnedCues("cue_c");
  EXPECT_EQ(profile.OwnedCues(), (std::vector<std::string>{"cue_a", "cue_c", "cue_d"}));
  profile.RemoveFromOwnedCues("cue_c");
  EXPECT_EQ(profile.OwnedCues(), (std::vector<std::string>{"cue_a", "cue_d"}));
  // The fallback of -1 tells a stored 0 from an absent key, so this proves that the flag was
  // overwritten and not removed.
  EXPECT_EQ(store->GetInt("CueOwnStatuscue_c", -1), 0);
}

TEST_F(PlayerInfoTest, AnIdThatLeftTheCatalogueIsNeverOwned) {
  // These flags go in through Prefs before the profile exists, like those of a player whose cue
  // and table were later dropped from the catalogue. The profile needs both the flag and a
  // catalogue entry to report something as owned.
  Prefs::SetCueOwnStatus("cue_retired", true);
  Prefs::SetTableOwnStatus("table_retired", true);
  PlayerInfo& profile = MakeProfile();
  profile.AddToOwnedCues("cue_b");
  EXPECT_EQ(profile.OwnedCues(), (std::vector<std::string>{"cue_b"}));
  EXPECT_FALSE(profile.IsCueOwned("cue_retired"));
  EXPECT_TRUE(Prefs::IsCueOwned("cue_retired")) << "the stored flag itself stays";
  EXPECT_TRUE(profile.OwnedTables().empty());
  EXPECT_FALSE(profile.IsTableOwned("table_retired"));
}

TEST_F(PlayerInfoTest, OwnershipReadsTheStoredFlagExactly) {
  PlayerInfo& profile = MakeProfile(Cues({"oak", "Oak", "maple"}), Tables({"green", "Green"}));
  // The key is the prefix and the id joined without a separator. "oak" gets no flag, "Oak" gets 1
  // and "maple" gets 2, so only "Oak" counts as owned.
  store->SetInt("CueOwnStatusOak", 1);
  store->SetInt("CueOwnStatusmaple", 2);
  store->SetInt("TableOwnStatusgreen", 1);
  store->SetInt("TableOwnStatusGreen", 0);
  EXPECT_EQ(profile.OwnedCues(), (std::vector<std::string>{"Oak"}));
  EXPECT_FALSE(profile.IsCueOwned("oak"));
  EXPECT_FALSE(profile.IsCueOwned("maple")) << "a flag of 2 is not set";
  EXPECT_EQ(profile.OwnedTables(), (std::vector<std::string>{"green"}));
  EXPECT_TRUE(profile.IsTableOwned("green"));
  EXPECT_FALSE(profile.IsTableOwned("Green"));
}

TEST_F(PlayerInfoTest, OwnedTablesFollowTheCatalogueOrder) {
  PlayerInfo& profile = MakeProfile();
  profile.AddToOwnedTables("table_c");
  profile.AddToOwnedTables("table_a");
  EXPECT_EQ(profile.OwnedTables(), (std::vector<std::string>{"table_a", "table_c"}));
  profile.RemoveFromOwnedTables("table_a");
  EXPECT_EQ(profile.OwnedTables(), (std::vector<std::string>{"table_c"}));
}

TEST_F(PlayerInfoTest, CoinBalanceChangedIsRaisedOncePerWriteEvenWithoutAChange) {
  PlayerInfo& profile = MakeProfile();
  int calls = 0;
  float seen = -1.0f;
  // The handler reads the balance back through the profile instead of receiving it, so seen
  // reveals whether the store was already up to date when the event was raised.
  auto subscription = profile.CoinBalanceChanged.Add([&] {
    ++calls;
    seen = profile.CoinBalance();
  });

  profile.SetCoinBalance(500.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, 500.0f) << "the store is written before the notification";
  profile.SetCoinBalance(500.0f);
  EXPECT_EQ(calls, 2) << "writing the same value still notifies";
  profile.SetCoinBalance(profile.CoinBalance() - 500.0f);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(seen, 0.0f);

  store->SetFloat("CoinBalance", 9.0f);
  EXPECT_EQ(calls, 3) << "only the profile's setter notifies";

  profile.CoinBalanceChanged.Remove(subscription);
  profile.SetCoinBalance(1.0f);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(profile.CoinBalance(), 1.0f);
}

TEST_F(PlayerInfoTest, EverySubscriberHearsEachWriteOnceAndMayLeaveWhileBeingCalled) {
  PlayerInfo& profile = MakeProfile();
  int first = 0, second = 0;
  // Declared ahead of Add because the handler captures it by reference and reads it only when
  // called, by which time Add has returned the real subscription.
  PlayerInfo::CoinBalanceEvent::Subscription leaving = 0;
  leaving = profile.CoinBalanceChanged.Add([&] {
    ++first;
    profile.CoinBalanceChanged.Remove(leaving);
  });
  profile.CoinBalanceChanged.Add([&] { ++second; });
  // The first write calls both handlers, and the first one removes itself during that call without
  // costing the second its turn. The second write reaches only the one that is left, giving 1 and
  // 2 calls.
  profile.SetCoinBalance(10.0f);
  profile.SetCoinBalance(20.0f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(profile.CoinBalanceChanged.SubscriberCount(), 1u);
}

TEST_F(PlayerInfoTest, TheFirstProfileStaysAndSurvivesSceneChanges) {
  PlayerInfo& first = MakeProfile();
  EXPECT_EQ(PlayerInfo::Instance(), &first);
  EXPECT_TRUE(first.sceneObject().persistent());
  EXPECT_EQ(first.cues.size(), 4u) << "the catalogue lists are cached at creation";
  EXPECT_EQ(first.tables.size(), 3u);

  // A Ref can still be tested after its object is destroyed, where a plain reference would dangle.
  // The check follows one tick, so the removal has until the end of that frame.
  engine::Ref<engine::SceneObject> secondObject(InstantiateProfile());
  world.Tick(1.0f / 60.0f);
  EXPECT_FALSE(secondObject) << "a second profile removes its own object";
  EXPECT_EQ(PlayerInfo::Instance(), &first);
}

// Uses the real data files. The cue count is compared with a separate load, while tables and
// avatars have only lower bounds, so adding more of them does not break the test.
TEST_F(PlayerInfoTest, ThePrefabCarriesTheShippedCatalogues) {
  PlayerInfo& profile = *world.Instantiate(PlayerInfo::Prefab()).GetComponent<PlayerInfo>();
  auto shipped = CuesList::Load();
  ASSERT_TRUE(shipped.has_value());
  EXPECT_EQ(profile.cues.size(), shipped->Cues().size());
  EXPECT_GE(profile.tables.size(), 6u);
  EXPECT_GE(profile.avatarsList.Avatars().size(), 13u);
  EXPECT_FALSE(profile.BotAvatar().AvatarSprite().empty());
  profile.SetSelectedCue(shipped->Cues().front().CueId());
  ASSERT_TRUE(profile.GetSelectedCue().has_value());
  EXPECT_EQ(profile.GetSelectedCue()->MaxStrength(), shipped->Cues().front().MaxStrength());
}

}  // namespace
