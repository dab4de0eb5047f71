// From the pool game's hub to the end of a cricket tournament, the autoplay batter at the crease:
// the hub's cricket entry, the cricket menu, the stadium, the anthems (skipped), the team choice
// and every game of the series, told by the event lines.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "screens/CustomScript.h"
#include "support/World.h"

namespace {

struct Series {
  std::vector<std::string> scenes;
  std::vector<std::string> opponents;
  std::vector<int> targets;
  std::vector<std::string> results;
  bool wonTournament = false;
};

Series PlayFromTheHub(std::uint64_t seed) {
  testsupport::World::Options o;
  o.seed = seed;
  o.autoplay = true;
  testsupport::World world(o);
  EXPECT_TRUE(world.LoadScene("MainMenu"));
  world.Step(2);
  CustomScript* hub = world.Find<CustomScript>();
  EXPECT_NE(hub, nullptr);
  if (hub) hub->CricketLoad();
  // A whole series is some twenty minutes of game; it ends the run by itself.
  EXPECT_TRUE(world.StepUntil([&] { return world.engine().quitting(); }, 60 * 60 * 40));
  Series s;
  const std::regex innings(R"(^innings: (.*) v (.*) \| target (\d+)$)");
  for (const std::string& line : world.events()) {
    std::smatch m;
    if (line.rfind("scene: ", 0) == 0) s.scenes.push_back(line.substr(7));
    if (std::regex_match(line, m, innings)) {
      s.opponents.push_back(m[2]);
      s.targets.push_back(std::stoi(m[3]));
    }
    if (line.rfind("result: ", 0) == 0) s.results.push_back(line.substr(8, line.find(' ', 8) - 8));
    if (line.rfind("tournament: won", 0) == 0) s.wonTournament = true;
  }
  return s;
}

const std::vector<std::string> kWayIn = {"MainMenu", "CricketMenu", "CricketStadium",
                                         "CricketAnthem", "CricketMatch"};

// Seed 2: six pool games, a quarter-final, a semi-final and the final, all won.
TEST(CricketTournament, FromTheHubToAWonFinal) {
  const Series s = PlayFromTheHub(2);
  EXPECT_EQ(s.scenes, kWayIn) << "one pass through the screens; the series stays in the match";
  EXPECT_EQ(s.targets, (std::vector<int>{8, 9, 11, 14, 18, 23, 29, 36, 44}));
  ASSERT_EQ(s.opponents.size(), 9u);
  const std::set<std::string> pool(s.opponents.begin(), s.opponents.begin() + 6);
  EXPECT_EQ(pool.size(), 6u) << "each pool opponent once";
  EXPECT_EQ(s.results, std::vector<std::string>(9, "won"));
  EXPECT_TRUE(s.wonTournament);
}

// Seed 24: a lost game ends the series; the game goes back to its opening screen.
TEST(CricketTournament, ALostGameEndsTheSeries) {
  const Series s = PlayFromTheHub(24);
  ASSERT_FALSE(s.results.empty());
  EXPECT_EQ(s.results.back(), "lost");
  EXPECT_EQ(s.targets.size(), s.results.size());
  for (size_t i = 0; i + 1 < s.results.size(); ++i) EXPECT_EQ(s.results[i], "won") << i;
  EXPECT_LT(s.results.size(), 9u);
  EXPECT_FALSE(s.wonTournament);
}

}  // namespace
