// The catalogues the game ships with: every entry must be usable by the shop, the cue, the
// table and the panels, and the cues must differ in ways a player can feel.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/data/JsonData.h"
#include "profile/AvatarsList.h"
#include "profile/CuesList.h"
#include "profile/TablesList.h"

namespace {

// Checks that an entry's picture exists under art/ and looks like a whole SVG: both the opening
// and the closing tag must be there, so a file cut short fails. It does not parse the XML. A fatal
// failure leaves only this helper, and the calling test goes on with its next check.
void ExpectPicture(const std::string& relative, const std::string& owner) {
  std::string text;
  ASSERT_FALSE(relative.empty()) << owner << " has no picture";
  ASSERT_TRUE(engine::ReadAssetText("art/" + relative, text))
      << owner << ": " << engine::AssetPath("art/" + relative) << " is missing";
  EXPECT_NE(text.find("<svg"), std::string::npos) << relative;
  EXPECT_NE(text.find("</svg>"), std::string::npos) << relative;
}

template <class Entries, class IdOf>
void ExpectUniqueIds(const Entries& entries, IdOf idOf) {
  std::set<std::string> seen;
  for (const auto& entry : entries) {
    EXPECT_FALSE(idOf(entry).empty());
    // insert reports false when the id is in the set already, so for ids a, b, a the third fails.
    EXPECT_TRUE(seen.insert(idOf(entry)).second) << "duplicate id " << idOf(entry);
  }
}

// Every key of every shipped entry is one the game reads, with the type it reads: a catalogue
// with one fault would not load at all.
TEST(AuthoredCatalogues, EveryShippedCatalogueLoadsWithoutAProblem) {
  // Drops lines logged by earlier tests in the same process, since each line left after the loads
  // counts as a failure below.
  engine::Log::ClearRecent();
  EXPECT_TRUE(CuesList::Load().has_value());
  EXPECT_TRUE(TablesList::Load().has_value());
  EXPECT_TRUE(AvatarsList::Load().has_value());
  // Even if all three loads return a list, a logged line fails the test, with that line as the
  // message.
  for (const std::string& line : engine::Log::Recent()) ADD_FAILURE() << line;
}

TEST(AuthoredCatalogues, CuesAreCompleteAndWithinTheShopScale) {
  auto list = CuesList::Load();
  ASSERT_TRUE(list.has_value());
  ASSERT_GE(list->Cues().size(), 8u);
  ExpectUniqueIds(list->Cues(), [](const CueStats& c) { return c.CueId(); });
  for (const auto& cue : list->Cues()) {
    SCOPED_TRACE(cue.CueId());
    EXPECT_FALSE(cue.CueName().empty());
    ExpectPicture(cue.CueSprite(), cue.CueId());
    EXPECT_GE(cue.Price(), 0.0f);
    EXPECT_GT(cue.MinStrength(), 0.0f);
    EXPECT_LT(cue.MinStrength(), cue.MaxStrength());
    // The relative values are on a scale where 1 is full, so no cue may go beyond it.
    EXPECT_LE(list->GetCueRelativePower(cue), 1.0f);
    EXPECT_GT(cue.MaxSpin(), 0.0f);
    EXPECT_LE(list->GetCueRelativeSpin(cue), 1.0f);
    EXPECT_GT(cue.AimLength(), 0.0f);
    EXPECT_LE(list->GetCueRelativeAim(cue), 1.0f);
    EXPECT_GT(cue.TimePerMove(), 0.0f);
    EXPECT_LE(list->GetCueRelativeTime(cue), 1.0f);
  }
}

TEST(AuthoredCatalogues, BetterCuesCostRealCoinsAndShootNoticeablyBetter) {
  auto list = CuesList::Load();
  ASSERT_TRUE(list.has_value());
  const auto& cues = list->Cues();
  ASSERT_FALSE(cues.empty());
  EXPECT_TRUE(std::is_sorted(cues.begin(), cues.end(), [](const CueStats& a, const CueStats& b) {
    return a.Price() < b.Price();
  })) << "the shop lists cues from cheapest to dearest";
  // The first and last cue stand for the cheapest and dearest only because of the order checked
  // above.
  const CueStats& modest = cues.front();
  const CueStats& best = cues.back();
  EXPECT_EQ(modest.Price(), 0.0f);
  // Exactly one free cue keeps a search for a price of 0, as in the player tests, from depending
  // on list order.
  EXPECT_EQ(
      std::count_if(cues.begin(), cues.end(), [](const CueStats& c) { return c.Price() == 0.0f; }),
      1);
  EXPECT_GE(best.Price(), 20000.0f);
  // All four floors are ratios to the free cue: if its strength were 10, the best would need 15 or
  // more. Raising the free cue's numbers therefore raises what the last one must reach.
  EXPECT_GE(best.MaxStrength(), 1.5f * modest.MaxStrength());
  EXPECT_GE(best.MaxSpin(), 3.0f * modest.MaxSpin());
  EXPECT_GE(best.AimLength(), 4.0f * modest.AimLength());
  EXPECT_GE(best.TimePerMove(), 1.5f * modest.TimePerMove());
}

TEST(AuthoredCatalogues, TablesHaveBothPicturesInTheTableLayout) {
  auto list = TablesList::Load();
  ASSERT_TRUE(list.has_value());
  ASSERT_GE(list->Tables().size(), 6u);
  ExpectUniqueIds(list->Tables(), [](const TableProperties& t) { return t.TableId(); });
  for (const auto& table : list->Tables()) {
    SCOPED_TRACE(table.TableId());
    EXPECT_FALSE(table.TableName().empty());
    EXPECT_GE(table.Price(), 0.0f);
    ExpectPicture(table.TableSprite(), table.TableId());
    ExpectPicture(table.ThumbnailSprite(), table.TableId());
    EXPECT_NE(table.TableSprite(), table.ThumbnailSprite());
    std::string picture;
    engine::ReadAssetText("art/" + table.TableSprite(), picture);
    // The drawing uses 1000 units per metre, so 2.84 m becomes 2840. The text is matched exactly,
    // so the same box written with other spacing fails.
    EXPECT_NE(picture.find(R"(viewBox="0 0 2840 1570")"), std::string::npos)
        << "the table top is 2.84 m by 1.57 m";
  }
}

TEST(AuthoredCatalogues, AvatarsIncludeTheDefaultButNotTheComputers) {
  auto list = AvatarsList::Load();
  ASSERT_TRUE(list.has_value());
  ASSERT_GE(list->Avatars().size(), 13u) << "twelve to choose from besides the default";
  ExpectUniqueIds(list->Avatars(), [](const PlayerAvatar& a) { return a.AvatarId(); });
  for (const auto& avatar : list->Avatars()) {
    EXPECT_FALSE(avatar.AvatarName().empty()) << avatar.AvatarId();
    ExpectPicture(avatar.AvatarSprite(), avatar.AvatarId());
  }
  EXPECT_GE(list->GetAvatarIndex(list->DefaultAvatar().AvatarId()), 0);
  // The computer's avatar is kept out of the list, so -1 is the expected answer, and the loop
  // above has not covered its picture.
  EXPECT_EQ(list->GetAvatarIndex(list->BotAvatar().AvatarId()), -1);
  ExpectPicture(list->DefaultAvatar().AvatarSprite(), "the default avatar");
  ExpectPicture(list->BotAvatar().AvatarSprite(), "the computer's avatar");
}

TEST(AuthoredCatalogues, TheFirstProfileNamesFreeCatalogueEntries) {
  auto startup = engine::LoadAssetData("data/startup.json");
  ASSERT_TRUE(startup) << startup.error;
  auto cues = CuesList::Load();
  auto tables = TablesList::Load();
  auto avatars = AvatarsList::Load();
  ASSERT_TRUE(cues && tables && avatars);
  auto cue = cues->GetCue(startup.root->GetString("defaultCueId"));
  auto table = tables->GetTable(startup.root->GetString("defaultTableId"));
  ASSERT_TRUE(cue.has_value());
  ASSERT_TRUE(table.has_value());
  // The first profile starts with these two, so they must cost nothing; the avatar only has to
  // exist.
  EXPECT_EQ(cue->Price(), 0.0f);
  EXPECT_EQ(table->Price(), 0.0f);
  EXPECT_TRUE(avatars->GetAvatar(startup.root->GetString("defaultAvatarId")).has_value());
  EXPECT_GT(startup.root->GetFloat("initialCoinBalance"), 0.0f);
}

}  // namespace
