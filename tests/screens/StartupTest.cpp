#include <gtest/gtest.h>

#include <ctime>

#include <cctype>
#include <string>

#include "NavigationTestKit.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/JsonData.h"
#include "profile/PlayerInfo.h"
#include "screens/Startup.h"

namespace {

using testsupport::World;

// The launch scene's values, as the designer set them.
struct Settings {
  float initialCoinBalance;
  std::string defaultAvatarId, defaultCueId, defaultTableId;
};
Settings LaunchSettings() {
  Startup values;
  values.LoadSettings();
  return {values.initialCoinBalance, values.defaultAvatarId, values.defaultCueId,
          values.defaultTableId};
}

// "PLAYER " and a whole number in plain digits, without leading zeros; answers the number.
bool IsNewPlayerName(const std::string& name, long long& number) {
  const std::string prefix = "PLAYER ";
  if (name.rfind(prefix, 0) != 0) return false;
  const std::string digits = name.substr(prefix.size());
  if (digits.empty() || digits.size() > 8 || (digits.size() > 1 && digits[0] == '0')) return false;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  number = std::stoll(digits);
  return true;
}

TEST(Startup, FirstLaunchCreatesTheProfileAndOpensTheProfileEditor) {
  World world;
  ASSERT_TRUE(world.LoadScene("Launch"));
  ASSERT_TRUE(navtest::ArriveAt(world, "EditProfile"));

  const Settings settings = LaunchSettings();
  PlayerInfo* profile = PlayerInfo::Instance();
  ASSERT_NE(profile, nullptr);
  long long number = -1;
  ASSERT_TRUE(IsNewPlayerName(profile->PlayerName(), number)) << profile->PlayerName();
  EXPECT_LE(number, 10000000);
  EXPECT_EQ(profile->PlayerAvatarId(), settings.defaultAvatarId);
  EXPECT_FLOAT_EQ(profile->CoinBalance(), settings.initialCoinBalance);
  EXPECT_TRUE(profile->IsCueOwned(settings.defaultCueId));
  EXPECT_EQ(profile->SelectedCue(), settings.defaultCueId);
  EXPECT_TRUE(profile->IsTableOwned(settings.defaultTableId));
  EXPECT_EQ(profile->SelectedTable(), settings.defaultTableId);
  EXPECT_EQ(navtest::CountEvents(world, "scene: MainMenu"), 0);
}

TEST(Startup, LaterLaunchesOpenTheMainMenu) {
  World first;
  ASSERT_TRUE(first.LoadScene("Launch"));
  ASSERT_TRUE(navtest::ArriveAt(first, "EditProfile"));
  const std::string name = PlayerInfo::Instance()->PlayerName();

  World::Options again;
  again.dataDir = first.dataDir();
  World second(again);
  ASSERT_TRUE(second.LoadScene("Launch"));
  ASSERT_TRUE(navtest::ArriveAt(second, "MainMenu"));
  EXPECT_EQ(navtest::CountEvents(second, "scene: EditProfile"), 0);
  EXPECT_EQ(PlayerInfo::Instance()->PlayerName(), name);
}

// An empty stored name is offered again (a name and the profile editor, as on a first launch),
// and nothing the profile has stored is written again: a profile of 190 million coins that lost
// its name once became one of the start-up balance.
TEST(Startup, AnEmptyNameIsOfferedAgainAndEveryValueStoredIsKept) {
  World world;
  world.LoadScene("Launch");
  ASSERT_TRUE(navtest::ArriveAt(world, "EditProfile"));
  PlayerInfo* profile = PlayerInfo::Instance();
  profile->AddToOwnedCues("cue_oak");
  profile->SetSelectedCue("cue_oak");
  profile->SetPlayerName("");
  profile->SetCoinBalance(12.0f);
  const std::string avatar = profile->PlayerAvatarId();
  const std::string table = profile->SelectedTable();

  World::Options again;
  again.dataDir = world.dataDir();
  World next(again);
  next.LoadScene("Launch");
  ASSERT_TRUE(navtest::ArriveAt(next, "EditProfile"));
  profile = PlayerInfo::Instance();
  EXPECT_EQ(profile->PlayerName().rfind("PLAYER ", 0), 0u);
  EXPECT_FLOAT_EQ(profile->CoinBalance(), 12.0f);
  EXPECT_TRUE(profile->IsCueOwned("cue_oak"));
  EXPECT_EQ(profile->SelectedCue(), "cue_oak");
  EXPECT_EQ(profile->PlayerAvatarId(), avatar);
  EXPECT_EQ(profile->SelectedTable(), table);
}

// The designer's defaults must be entries of the catalogues, or a new player has no picture,
// no cue and no table.
TEST(Startup, TheLaunchDefaultsNameCatalogueEntries) {
  World world;
  world.LoadScene("Launch");
  PlayerInfo* profile = PlayerInfo::Instance();
  ASSERT_NE(profile, nullptr);
  const Settings settings = LaunchSettings();
  EXPECT_TRUE(profile->GetAvatar(settings.defaultAvatarId).has_value());
  EXPECT_TRUE(profile->GetCue(settings.defaultCueId).has_value());
  EXPECT_TRUE(profile->GetTable(settings.defaultTableId).has_value());
  EXPECT_GT(settings.initialCoinBalance, 0.0f);
}

bool Logged(const std::string& part) {
  for (const std::string& line : engine::Log::Recent())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// A start-up file with any fault is turned down whole, with a line that names the file and what
// is wrong; the built-in values stay, and they are the ones the shipped file gives.
TEST(Startup, ABadStartupFileKeepsTheBuiltInValuesAndSaysWhy) {
  const Settings shipped = LaunchSettings();
  struct Case {
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {R"({"initialCoinBalance": "lots", "defaultAvatarId": "avatar_player",
           "defaultCueId": "cue_club", "defaultTableId": "table_classic"})",
       "\"initialCoinBalance\" should be a number"},
      {R"({"initialCoinBalance": 1000, "defaultAvatarId": "avatar_player",
           "defaultTableId": "table_classic"})",
       "\"defaultCueId\" is missing"},
      {R"({"initialCoinBalance": 1000, "defaultAvatarId": "", "defaultCueId": "cue_club",
           "defaultTableId": "table_classic"})",
       "\"defaultAvatarId\" is empty"},
      {R"({"initialCoinBalance": -5, "defaultAvatarId": "avatar_player",
           "defaultCueId": "cue_club", "defaultTableId": "table_classic"})",
       "\"initialCoinBalance\" is below 0"},
      {R"({"initialCoinBalance": 1000, "defaultAvatarId": "avatar_player",
           "defaultCueId": 7, "defaultTableId": "table_classic", "defaultTable": "x"})",
       "\"defaultCueId\" should be a string"},
      {R"({"initialCoinBalance": 1000, "defaultAvatarId": "avatar_pla)", "test.json: "},
      {R"([1000, "avatar_player"])", "should hold one object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::Log::ClearRecent();
    Startup values;
    EXPECT_FALSE(values.ApplySettings(c.text, "test.json"));
    EXPECT_TRUE(Logged(c.problem));
    EXPECT_TRUE(Logged("test.json is unusable; a first profile gets the built-in start-up values"));
    EXPECT_FLOAT_EQ(values.initialCoinBalance, shipped.initialCoinBalance);
    EXPECT_EQ(values.defaultAvatarId, shipped.defaultAvatarId);
    EXPECT_EQ(values.defaultCueId, shipped.defaultCueId);
    EXPECT_EQ(values.defaultTableId, shipped.defaultTableId);
  }
  Startup good;
  EXPECT_TRUE(good.ApplySettings(R"({"initialCoinBalance": 40, "defaultAvatarId": "a",
                                     "defaultCueId": "c", "defaultTableId": "t"})",
                                 "test.json"));
  EXPECT_FLOAT_EQ(good.initialCoinBalance, 40.0f);
  EXPECT_EQ(good.defaultTableId, "t");
}

// The first profile made from a turned-down file owns and uses real catalogue entries.
TEST(Startup, ABadStartupFileStillGivesASoundFirstProfile) {
  World world;
  world.LoadScene("Launch");
  Startup values;
  ASSERT_FALSE(values.ApplySettings("{", "test.json"));
  PlayerInfo* profile = PlayerInfo::Instance();
  ASSERT_NE(profile, nullptr);
  values.CreateFirstProfile(*profile);
  EXPECT_GT(profile->CoinBalance(), 0.0f);
  EXPECT_TRUE(profile->GetAvatar(profile->PlayerAvatarId()).has_value());
  EXPECT_TRUE(profile->GetCue(profile->SelectedCue()).has_value());
  EXPECT_TRUE(profile->IsCueOwned(profile->SelectedCue()));
  EXPECT_TRUE(profile->GetTable(profile->SelectedTable()).has_value());
  EXPECT_TRUE(profile->IsTableOwned(profile->SelectedTable()));
}

// An id that reads well but names nothing: the profile would store a cue it cannot play with as
// owned and selected. The first profile gets the built-in values instead, and the log says why.
TEST(Startup, AStartupIdNoCatalogueHoldsGivesTheFirstProfileTheBuiltInValues) {
  World world;
  world.LoadScene("Launch");
  PlayerInfo* profile = PlayerInfo::Instance();
  ASSERT_NE(profile, nullptr);
  Startup values;
  ASSERT_TRUE(values.ApplySettings(R"({"initialCoinBalance": 40, "defaultAvatarId": "avatar_player",
                                       "defaultCueId": "cue_nowhere", "defaultTableId": "table_classic"})",
                                   "data/startup.json"));
  engine::Log::ClearRecent();
  values.CreateFirstProfile(*profile);
  EXPECT_TRUE(Logged(R"(data/startup.json: key "defaultCueId" is "cue_nowhere", which data/cues.json does not hold)"));
  EXPECT_TRUE(Logged("data/startup.json is unusable; a first profile gets the built-in start-up values"));
  const Startup builtIn;
  EXPECT_EQ(profile->SelectedCue(), builtIn.defaultCueId);
  EXPECT_TRUE(profile->IsCueOwned(builtIn.defaultCueId));
  EXPECT_FALSE(profile->IsCueOwned("cue_nowhere"));
  EXPECT_FLOAT_EQ(profile->CoinBalance(), builtIn.initialCoinBalance);
}

// Two devices started within the same second once got the same default name, so a networked
// match's messages could not tell them apart; a seeded run's name still follows from its seed.
TEST(Startup, LaunchesInTheSameSecondGetDifferentNamesUnlessSeededAlike) {
  auto firstName = [](bool seeded) {
    World::Options o;
    o.seeded = seeded;
    o.seed = 77;
    World world(o);
    world.LoadScene("Launch");
    navtest::ArriveAt(world, "EditProfile");
    return PlayerInfo::Instance()->PlayerName();
  };
  for (int attempt = 0;; ++attempt) {
    const std::time_t second = std::time(nullptr);
    const std::string a = firstName(false), b = firstName(false);
    if (std::time(nullptr) != second && attempt < 3) continue;  // not in one second: again
    ASSERT_EQ(std::time(nullptr), second) << "no two launches within one second";
    EXPECT_NE(a, b);
    break;
  }
  EXPECT_EQ(firstName(true), firstName(true));
}

TEST(Startup, NewNamesArePlayerAndAPlainNumber) {
  for (std::uint64_t seed : {1u, 2u, 99u, 123456u}) {
    engine::Random::Seed(seed);
    for (int i = 0; i < 200; ++i) {
      std::string name = Startup::NewPlayerName();
      long long number = -1;
      ASSERT_TRUE(IsNewPlayerName(name, number)) << name;
      EXPECT_LE(number, 10000000);
    }
  }
}

// Without its services (a launch scene built without a loader) the start-up stays put.
TEST(Startup, WithoutTheServicesItStaysInTheLaunchScene) {
  World world;
  world.Build([] { engine::CreateObject("Startup").AddComponent<Startup>(); });
  world.Step(30);
  EXPECT_TRUE(world.events().empty());
  EXPECT_EQ(PlayerInfo::Instance(), nullptr);
}

}  // namespace

// A match started on an empty data folder makes the first profile on the way; it must then play
// as it does on the folder that profile was saved in.
TEST(Startup, MakingTheFirstProfileLeavesTheMatchsDrawsAlone) {
  engine::Random::Seed(11);
  const std::uint64_t untouched = engine::Random::Next();
  engine::Random::Seed(11);
  Startup::NewPlayerName();
  EXPECT_EQ(engine::Random::Next(), untouched);
}
