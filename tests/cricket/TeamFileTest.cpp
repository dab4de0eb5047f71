/*
 * Feeds team files to TeamData::Parse and checks the teams it returns, or the error when it
 * refuses a file. Most cases are small texts built in memory: a header, the lines under test and
 * kTwoPlayers, parsed with the Needs from One(). Tests that read teams assert ok() first, because
 * a refused file leaves that list empty and teams[0] would be out of range. The last test parses
 * the shipped asset under the default Needs instead.
 */
#include <gtest/gtest.h>

#include <set>

#include "cricket/TeamData.h"
#include "platform/core/Assets.h"

namespace {

using cricket::TeamData;

// Needs of one team, so each case can be a small file.
TeamData::Needs One() {
  // Only the team count is changed; whatever else Needs holds keeps its default.
  TeamData::Needs n;
  n.teams = 1;
  return n;
}

// Two players are the fewest a team may have, so a case that appends these lines can fail only
// through its own.
const std::string kTwoPlayers = "A.One\nB.Two\n";

TEST(TeamFile, HeadersGiveNameAndShortName) {
  struct Case {
    std::string header, name, shortName;
  };
  // Without a slash the short name is the first three characters in capitals, while the name keeps
  // its case: "ash vale" gives "ASH". With a slash, the text after it is the short name.
  const Case cases[] = {{"#Northland", "Northland", "NOR"},
                        {"#East Harbour/EH", "East Harbour", "EH"},
                        {"#ash vale", "ash vale", "ASH"}};
  for (const Case& c : cases) {
    auto r = TeamData::Parse(c.header + "\n" + kTwoPlayers, One());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.teams[0].name, c.name);
    EXPECT_EQ(r.teams[0].shortName, c.shortName);
  }
}

TEST(TeamFile, ColoursSkillAndSkin) {
  // A file's 0-255 channel becomes 0-1, so "255,0,0" must equal red. Using only 0 and 255 keeps
  // the comparisons exact.
  const engine::Color red(1, 0, 0, 1), blue(0, 0, 1, 1), white = engine::Color::White();
  struct Case {
    std::string lines;
    engine::Color jersey, sleeve, skin;
    int skill;
  };
  // The first row also fixes the defaults: with no Skin or Skill line, the skin is white and the
  // skill 100.
  const Case cases[] = {
      // The jersey colours the sleeve until a sleeve is given; a later sleeve wins.
      {"Jersey-255,0,0\n", red, red, white, 100},
      {"Jersey-255,0,0\nSleeve-0,0,255\n", red, blue, white, 100},
      // A sleeve given first stays.
      {"Sleeve-0,0,255\nJersey-255,0,0\n", red, blue, white, 100},
      {"Skill-40\nSkin-0,0,255\nJersey-255,0,0\n", red, red, blue, 40},
  };
  for (const Case& c : cases) {
    auto r = TeamData::Parse("#Team\n" + c.lines + kTwoPlayers, One());
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& t = r.teams[0];
    EXPECT_EQ(t.jersey, c.jersey) << c.lines;
    EXPECT_EQ(t.sleeve, c.sleeve) << c.lines;
    EXPECT_EQ(t.skin, c.skin) << c.lines;
    EXPECT_EQ(t.skill, c.skill) << c.lines;
  }
}

// A player is named from the character before the first "."; lines before a team are ignored.
TEST(TeamFile, PlayerNames) {
  // "notes." has a dot but precedes the header, and "something else" has no dot, so three players
  // remain. "AB.Batsman" loses its A; ".Dot" has nothing before its dot and starts there.
  auto r = TeamData::Parse(
      "notes. before the first team\n#Team\nX.Batsman\nAB.Batsman\n.Dot\n\nsomething else\r\n",
      One());
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.teams[0].players.size(), 3u);
  EXPECT_EQ(r.teams[0].players[0].name, "X.Batsman");
  EXPECT_EQ(r.teams[0].players[1].name, "B.Batsman");
  EXPECT_EQ(r.teams[0].players[2].name, ".Dot");
}

// A bad file is refused with its line and the fault; no teams come of it.
TEST(TeamFile, BadFilesNameTheLine) {
  struct Case {
    std::string file, says;
  };
  const Case cases[] = {
      {"#Team\nJersey-255,0\n" + kTwoPlayers, "line 2: \"Jersey-\" needs three whole numbers"},
      {"#Team\nSleeve-red\n" + kTwoPlayers, "line 2: \"Sleeve-\" needs three"},
      {"#Team\nSkin-1,2,300\n" + kTwoPlayers, "line 2: \"Skin-\" needs three whole numbers 0-255"},
      {"#Team\nSkill-\n" + kTwoPlayers, "line 2: \"Skill-\" needs a whole number"},
      {"#Team\nSkill-high\n" + kTwoPlayers,
       "line 2: \"Skill-\" needs a whole number, not \"high\""},
      {"#Team\nSkill-0\n" + kTwoPlayers, "line 2: skill 0 is outside 1-100"},
      {"#NO\n" + kTwoPlayers, "line 1: the team name \"NO\" is too short"},
      {"#/X\n" + kTwoPlayers, "line 1: a team header"},
      {"#" + std::string(200000, 'N') + "\n" + kTwoPlayers,
       "line 1: the team name is 200000 characters long; the batting card shows 32 at most"},
      {"#Team/LONGER\n" + kTwoPlayers, "line 1: the short name \"LONGER\" is longer than 4"},
      {"#Team\nA." + std::string(40, 'x') + "\nB.Two\n",
       "line 2: the player name is 42 characters long; the batting card shows 32 at most"},
      {"#Team\nA.One\n", "line 1: team \"Team\" has 1 player(s); it needs at least 2"},
      {"#Team\n" + std::string(12, 'x') + "\n" +
           [] {
             // Makes P.Player0 to P.Player11, one more than the card's 11 rows. The line of x's
             // before them has no dot, so the count in the message is 12, not 13.
             std::string s;
             for (int i = 0; i < 12; ++i) s += "P.Player" + std::to_string(i) + "\n";
             return s;
           }(),
       "team \"Team\" has 12 players; the batting card has 11 rows"},
      {"", "the file holds 0 team(s); the game needs 1"},
  };
  for (const Case& c : cases) {
    auto r = TeamData::Parse(c.file, One());
    EXPECT_FALSE(r.ok()) << c.file;
    // Looks for a part of the message, so a case may give only its beginning or leave out the line
    // number.
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    EXPECT_TRUE(r.teams.empty());
  }
}

// The game's own file: fourteen teams of our invention, each playable and able to qualify.
TEST(TeamFile, TheShippedFileIsGood) {
  std::string text;
  ASSERT_TRUE(engine::ReadAssetText("data/teams.txt", text));
  auto r = TeamData::Parse(text, TeamData::Needs{});
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.teams.size(), 14u);
  std::set<std::string> names;
  for (const auto& t : r.teams) {
    // insert reports false in second for a name already in the set, so a repeated team name fails
    // here.
    EXPECT_TRUE(names.insert(t.name).second) << t.name;
    EXPECT_EQ(t.players.size(), 11u) << t.name;
    // With a skill of 0 a team could never come through the qualifying draw, and
    // TournamentManager::Restart would refuse its pool.
    EXPECT_GE(t.skill, 1) << t.name;
    EXPECT_EQ(t.jersey.a, 1.0f) << t.name;
  }
}

}  // namespace
