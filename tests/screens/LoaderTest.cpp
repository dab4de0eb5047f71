#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NavigationTestKit.h"
#include "platform/core/LaunchOptions.h"
#include "profile/PlayerInfo.h"
#include "screens/AdsManager.h"
#include "screens/AudioManager.h"
#include "screens/Loader.h"
#include "screens/PopupManager.h"
#include "screens/Startup.h"

namespace {

using testsupport::World;

int CountNamed(World& world, const std::string& name) {
  int n = 0;
  for (const auto& o : world.engine().objects())
    n += o->name == name && !o->pendingDestroy() ? 1 : 0;
  return n;
}

TEST(Loader, MakesEachServiceOnceWhicheverSceneComesFirst) {
  for (const char* first : {"Launch", "MainMenu", "EditProfile"}) {
    World world;
    ASSERT_TRUE(world.LoadScene(first));
    world.Step();
    EXPECT_NE(PoolSceneManager::Instance(), nullptr) << first;
    EXPECT_NE(AudioManager::Instance(), nullptr) << first;
    EXPECT_NE(PlayerInfo::Instance(), nullptr) << first;
    EXPECT_NE(PopupManager::Instance(), nullptr) << first;
    EXPECT_NE(AdsManager::Instance(), nullptr) << first;
  }
}

// Every later scene has its own loader; it finds the services there and makes no copies.
TEST(Loader, LaterScenesKeepTheFirstServices) {
  World world;
  world.LoadScene("MainMenu");
  world.Step();
  PoolSceneManager* navigation = PoolSceneManager::Instance();
  PlayerInfo* profile = PlayerInfo::Instance();
  for (const char* next : {"EditProfile", "MainMenu", "Launch"}) {
    world.LoadScene(next);
    world.Step(2);
    EXPECT_EQ(PoolSceneManager::Instance(), navigation);
    EXPECT_EQ(PlayerInfo::Instance(), profile);
    EXPECT_EQ(CountNamed(world, "PoolSceneManager"), 1);
    EXPECT_EQ(CountNamed(world, "PlayerInfo"), 1);
    EXPECT_EQ(CountNamed(world, "AudioManager"), 1);
  }
}

// A scene that carries its own copy of a service loses that copy.
TEST(Loader, AServiceCopyInALaterSceneRemovesItself) {
  World world;
  world.LoadScene("MainMenu");
  world.Step();
  PlayerInfo* profile = PlayerInfo::Instance();
  world.Build([] { engine::Instantiate(PlayerInfo::Prefab()); });
  world.Step();
  EXPECT_EQ(PlayerInfo::Instance(), profile);
  EXPECT_EQ(CountNamed(world, "PlayerInfo"), 1);
}

// A service of a subsystem not wired by type is recognised by its object's name; an empty
// template is skipped.
TEST(Loader, TemplatesOfOtherServicesAreMadeOnceAndEmptyOnesSkipped) {
  World world;
  int made = 0;
  engine::Template service{"MatchFinder", [&made](engine::SceneObject& root) {
                             ++made;
                             root.MarkPersistent();
                           }};
  auto scene = [&service] {
    Loader& loader = engine::CreateObject("Loader").AddComponent<Loader>();
    loader.gameFinderPrefab = service;
  };
  world.Build(scene);
  world.Build(scene);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(PoolSceneManager::Instance(), nullptr);  // its template was left empty
}

}  // namespace

namespace {

// The launch scene's values, as the designer set them.
struct LaunchSettings {
  float initialCoinBalance;
  std::string defaultAvatarId, defaultCueId, defaultTableId;
};
LaunchSettings LaunchValues() {
  Startup values;
  values.LoadSettings();
  return {values.initialCoinBalance, values.defaultAvatarId, values.defaultCueId,
          values.defaultTableId};
}

// What `--scene NAME` does: the world starts in that scene, as main() starts it.
void StartStraightIn(World& world, const std::string& scene) {
  engine::LaunchOptions::Current().scene = scene;
  ASSERT_TRUE(world.LoadScene(scene));
}

// The first-launch profile, made without going anywhere: the player stays in the scene the game
// was started in.
TEST(Loader, AGameStartedStraightInAnotherSceneGetsTheFirstProfileThere) {
  for (const char* scene : {"MainMenu", "EditProfile", "Game_Local"}) {
    SCOPED_TRACE(scene);
    World world;
    StartStraightIn(world, scene);
    world.Step(30);
    const LaunchSettings values = LaunchValues();
    PlayerInfo* profile = PlayerInfo::Instance();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->PlayerName().rfind("PLAYER ", 0), 0u) << profile->PlayerName();
    EXPECT_EQ(profile->PlayerAvatarId(), values.defaultAvatarId);
    EXPECT_TRUE(profile->IsCueOwned(values.defaultCueId));
    EXPECT_EQ(profile->SelectedCue(), values.defaultCueId);
    EXPECT_TRUE(profile->IsTableOwned(values.defaultTableId));
    EXPECT_EQ(profile->SelectedTable(), values.defaultTableId);
    if (std::string(scene) != "MainMenu") {  // the hub sets its own balance
      EXPECT_FLOAT_EQ(profile->CoinBalance(), values.initialCoinBalance);
    }
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), scene);
    EXPECT_EQ(world.events(), (std::vector<std::string>{std::string("scene: ") + scene}));
  }
}

// Started in the launch scene, the first launch goes on to the profile editor as always.
TEST(Loader, TheLaunchSceneKeepsItsOwnFirstLaunch) {
  World world;
  StartStraightIn(world, "Launch");
  ASSERT_TRUE(navtest::ArriveAt(world, "EditProfile"));
  EXPECT_EQ(PlayerInfo::Instance()->PlayerName().rfind("PLAYER ", 0), 0u);
}

// A stored profile is left alone; and only the scene the game starts in makes one, so a name
// emptied later counts as a first launch only at the next launch.
TEST(Loader, OnlyAnEmptyProfileInTheFirstSceneIsFilledIn) {
  World first;
  StartStraightIn(first, "MainMenu");
  first.Step();
  PlayerInfo::Instance()->SetPlayerName("Ada");

  World::Options again;
  again.dataDir = first.dataDir();
  World second(again);
  StartStraightIn(second, "Game_Local");
  second.Step();
  EXPECT_EQ(PlayerInfo::Instance()->PlayerName(), "Ada");
  PlayerInfo::Instance()->SetPlayerName("");
  ASSERT_TRUE(second.LoadScene("MainMenu"));
  second.Step();
  EXPECT_EQ(PlayerInfo::Instance()->PlayerName(), "");
}

}  // namespace
