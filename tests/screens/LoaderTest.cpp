#include <gtest/gtest.h>

#include "NavigationTestKit.h"
#include "profile/PlayerInfo.h"
#include "screens/AdsManager.h"
#include "screens/AudioManager.h"
#include "screens/Loader.h"
#include "screens/PopupManager.h"

namespace {

using testsupport::World;

int CountNamed(World& world, const std::string& name) {
  int n = 0;
  for (const auto& o : world.engine().objects()) n += o->name == name && !o->pendingDestroy() ? 1 : 0;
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
