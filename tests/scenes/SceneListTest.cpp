#include <gtest/gtest.h>

#include <set>
#include <string>

#include "scenes/SceneList.h"
#include "cricket/CricketScenes.h"
#include "platform/core/Scene.h"
#include "support/World.h"

namespace {

// Screens load some scenes by position; these positions are promises.
TEST(SceneList, PositionsOfTheScreensNeverMove) {
  const auto list = scenes::SceneList();
  const char* expected[] = {"Launch",      "MainMenu",       "EditProfile",   "Shop",
                            "Lobby_LAN",   "Game_Local",     "Game_Net",      "CricketMenu",
                            "CricketStadium", "CricketAnthem", "CricketMatch"};
  ASSERT_GE(list.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(list[i].name, expected[i]) << i;
  std::set<std::string> names;
  for (const auto& entry : list) EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
}

// The cricket screens' scene numbers 0..3 are positions 7..10: loading cricket scene n from a
// cricket screen lands on the scene the hub's number and the cricket game's own numbers mean.
TEST(SceneList, CricketScenesCountFromTheCricketMenu) {
  testsupport::World world;
  ASSERT_TRUE(world.LoadScene("CricketStadium"));
  const char* byNumber[] = {"CricketMenu", "CricketStadium", "CricketAnthem", "CricketMatch"};
  for (int n = 0; n < 4; ++n) {
    ASSERT_TRUE(cricket::CricketScenes::Load(n));
    world.Step();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), byNumber[n]) << n;
  }
}

TEST(SceneList, TheGameOpensOnTheLaunchScene) {
  testsupport::World world;
  ASSERT_TRUE(world.runtime().LoadStartScene());
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Launch");
}

// A position held for a screen not built yet is refused, by name and by number.
TEST(SceneList, AHeldPositionCannotBeLoaded) {
  testsupport::World world;
  world.engine().SetSceneList({{"Here", [] {}}, {"Later", nullptr}});
  ASSERT_TRUE(world.LoadScene("Here"));
  EXPECT_FALSE(engine::SceneManager::LoadScene("Later"));
  EXPECT_FALSE(engine::SceneManager::LoadScene(1));
  EXPECT_FALSE(world.LoadScene("Later"));
  world.Step();
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Here");
}

}  // namespace
