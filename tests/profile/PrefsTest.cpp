/*
 * Checks Prefs, the typed access to the preference store, against the raw store beneath it. Most
 * tests write on one side and read on the other, so key names, value types and defaults are all
 * pinned down. The rules that matter to callers are that nothing is cached, that a flag counts as
 * set only when it is exactly 1, and that ids are used in keys unchanged.
 */
#include "profile/Prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/prefs/PreferenceStore.h"

namespace {

using engine::PreferenceStore;

// store is the one opened in SetUp; the tests that open another store leave this pointer alone.
class PrefsTest : public testing::Test {
 protected:
  void SetUp() override { store = &PreferenceStore::OpenInMemory(); }
  void TearDown() override { PreferenceStore::Close(); }
  PreferenceStore* store = nullptr;
};

TEST_F(PrefsTest, AFreshInstallationReadsEveryDefault) {
  // mkdtemp replaces the six X characters in place, so it needs a writable string, and pattern
  // holds the real directory name afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "baize-fresh-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  PreferenceStore::Open(pattern);
  EXPECT_EQ(Prefs::PlayerName(), "");
  EXPECT_EQ(Prefs::PlayerAvatarId(), "");
  EXPECT_TRUE(Prefs::IsSoundOn());
  EXPECT_EQ(Prefs::SelectedCue(), "");
  EXPECT_EQ(Prefs::SelectedTable(), "");
  EXPECT_EQ(Prefs::CoinBalance(), 0.0f);
  EXPECT_FALSE(Prefs::IsNoAdsPurchased());
  EXPECT_EQ(Prefs::LaunchCounter(), 0);
  EXPECT_FALSE(Prefs::IsCueOwned("cue_club"));
  EXPECT_FALSE(Prefs::IsTableOwned("table_classic"));
  for (const std::string& flag :
       {Prefs::k_storeListingVisited, Prefs::k_playOffline, Prefs::k_playSpecial,
        Prefs::k_panelsOff, Prefs::StakeKey(200), Prefs::StakeKey(1100)})
    EXPECT_FALSE(Prefs::GetFlag(flag)) << flag;
  // Closed before its directory is deleted. TearDown calls Close once more, so Close has to bear
  // being called twice in a row.
  PreferenceStore::Close();
  std::filesystem::remove_all(pattern);
}

// Compares with literal names on purpose. Values already saved sit under these names, and a
// changed key would make them read as defaults.
TEST_F(PrefsTest, KeysAreTheStoredNames) {
  EXPECT_EQ(Prefs::k_playerName, "PlayerName");
  EXPECT_EQ(Prefs::k_playerAvatarId, "PlayerAvatarId");
  EXPECT_EQ(Prefs::k_soundState, "SoundState");
  EXPECT_EQ(Prefs::k_cueOwnStatus, "CueOwnStatus");
  EXPECT_EQ(Prefs::k_selectedCue, "SelectedCue");
  EXPECT_EQ(Prefs::k_tableOwnStatus, "TableOwnStatus");
  EXPECT_EQ(Prefs::k_selectedTable, "SelectedTable");
  EXPECT_EQ(Prefs::k_coinBalance, "CoinBalance");
  EXPECT_EQ(Prefs::k_noAds, "NoAdsPurchasedState");
  EXPECT_EQ(Prefs::k_launchCounter, "LaunchCounter");
  EXPECT_EQ(Prefs::k_storeListingVisited, "IsStoreListingVisited");
  EXPECT_EQ(Prefs::k_playOffline, "PlayOffline");
  EXPECT_EQ(Prefs::k_playSpecial, "PlaySpecial");
  EXPECT_EQ(Prefs::k_panelsOff, "PanelsOff");
  EXPECT_EQ(Prefs::StakeKey(700), "700");
}

// Each setter lands in the store at once, under its key and with its stored type.
TEST_F(PrefsTest, SettersWriteTheirKeyWithItsType) {
  Prefs::SetPlayerName("PLAYER 12");
  Prefs::SetPlayerAvatarId("avatar_fox");
  Prefs::SetSelectedCue("cue_oak");
  Prefs::SetSelectedTable("table_royal");
  Prefs::SetCoinBalance(1234.0f);
  Prefs::SetLaunchCounter(4);
  Prefs::SetIsSoundOn(false);
  Prefs::SetIsNoAdsPurchased(true);
  EXPECT_EQ(store->GetString("PlayerName"), "PLAYER 12");
  EXPECT_EQ(store->GetString("PlayerAvatarId"), "avatar_fox");
  EXPECT_EQ(store->GetString("SelectedCue"), "cue_oak");
  EXPECT_EQ(store->GetString("SelectedTable"), "table_royal");
  // The fallback of -1 differs from each value written here, so a missing key or a wrong type
  // cannot pass as a match.
  EXPECT_EQ(store->GetFloat("CoinBalance", -1.0f), 1234.0f);
  EXPECT_EQ(store->GetInt("CoinBalance", -1), -1) << "the balance is a float, not an int";
  EXPECT_EQ(store->GetInt("LaunchCounter"), 4);
  EXPECT_EQ(store->GetInt("SoundState", -1), 0);
  EXPECT_EQ(store->GetInt("NoAdsPurchasedState", -1), 1);
}

TEST_F(PrefsTest, AFlagIsSetOnlyAtExactlyOne) {
  struct Case {
    std::optional<int32_t> stored;  // none: absent
    bool sound;                     // SoundState reads
    bool other;                     // every other flag reads
  };
  // Sound is the odd one out: with no key it reads as on, while the other flags read as off. The
  // values 2, -1 and 100 would pass a test for non-zero, yet they must read as not set.
  const std::vector<Case> cases = {
      {std::nullopt, true, false}, {1, true, true},    {0, false, false},
      {2, false, false},           {-1, false, false}, {100, false, false},
  };
  for (const auto& c : cases) {
    // Each case gets its own empty store, so a flag from an earlier case cannot stand in for an
    // absent one.
    PreferenceStore& fresh = PreferenceStore::OpenInMemory();
    if (c.stored) {
      for (const char* key : {"SoundState", "NoAdsPurchasedState", "CueOwnStatuscue_oak",
                              "TableOwnStatustable_neon", "PanelsOff"})
        fresh.SetInt(key, *c.stored);
    }
    std::string label = c.stored ? std::to_string(*c.stored) : "absent";
    EXPECT_EQ(Prefs::IsSoundOn(), c.sound) << label;
    EXPECT_EQ(Prefs::IsNoAdsPurchased(), c.other) << label;
    EXPECT_EQ(Prefs::IsCueOwned("cue_oak"), c.other) << label;
    EXPECT_EQ(Prefs::IsTableOwned("table_neon"), c.other) << label;
    EXPECT_EQ(Prefs::GetFlag(Prefs::k_panelsOff), c.other) << label;
  }
}

// "Oak" becomes CueOwnStatusOak, and "Blue Felt" keeps its space and capitals. Changing the case
// or adding a separator would look up a different key and lose the ownership.
TEST_F(PrefsTest, OwnershipKeyIsThePrefixFollowedByTheExactId) {
  Prefs::SetCueOwnStatus("Oak", true);
  Prefs::SetTableOwnStatus("Blue Felt", true);
  EXPECT_EQ(store->GetInt("CueOwnStatusOak", -1), 1);
  EXPECT_EQ(store->GetInt("TableOwnStatusBlue Felt", -1), 1);
  EXPECT_FALSE(store->HasKey("CueOwnStatus_Oak"));
  EXPECT_FALSE(store->HasKey("CueOwnStatus Oak"));

  EXPECT_TRUE(Prefs::IsCueOwned("Oak"));
  EXPECT_FALSE(Prefs::IsCueOwned("oak"));
  EXPECT_FALSE(Prefs::IsCueOwned("OAK"));
  EXPECT_FALSE(Prefs::IsTableOwned("blue felt"));
  EXPECT_FALSE(Prefs::IsTableOwned("Oak")) << "cue and table flags share no keys";

  Prefs::SetCueOwnStatus("Oak", false);
  EXPECT_EQ(store->GetInt("CueOwnStatusOak", -1), 0)
      << "unowning stores 0, it never deletes the key";
  EXPECT_FALSE(Prefs::IsCueOwned("Oak"));
}

TEST_F(PrefsTest, NothingIsCached) {
  EXPECT_EQ(Prefs::PlayerName(), "");
  // Written directly to the store after Prefs has already read the name once; a cached copy would
  // still give the empty string.
  store->SetString("PlayerName", "written behind its back");
  EXPECT_EQ(Prefs::PlayerName(), "written behind its back");
  store->SetFloat("CoinBalance", 77.0f);
  EXPECT_EQ(Prefs::CoinBalance(), 77.0f);
}

TEST_F(PrefsTest, TheBalanceIsAFloatAndKeepsItsLimits) {
  // 16777216 is 2^24, and a float has 24 significant bits. The next float is 16777218, so 16777217
  // falls halfway between and rounds back to the even neighbour, 16777216.
  Prefs::SetCoinBalance(16777216.0f);
  Prefs::SetCoinBalance(Prefs::CoinBalance() + 1.0f);
  EXPECT_EQ(Prefs::CoinBalance(), 16777216.0f) << "above 2^24 adding one coin may change nothing";
  Prefs::SetCoinBalance(-250.0f);
  EXPECT_EQ(Prefs::CoinBalance(), -250.0f) << "no bound is applied";
}

}  // namespace
