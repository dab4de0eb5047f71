#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "screens/LoadScene.h"
#include "support/World.h"

namespace {

using testsupport::World;
using Timestyle = LoadScene::Timestyle;

// Three plain scenes; "From" holds the component under test.
struct Scenes {
  World world;
  std::vector<std::string> built;

  explicit Scenes(std::function<void(LoadScene&)> configure) {
    world.engine().SetSceneList({
        {"From",
         [this, configure] {
           built.push_back("From");
           configure(engine::CreateObject("Loader").AddComponent<LoadScene>());
         }},
        {"ByName", [this] { built.push_back("ByName"); }},
        {"ByIndex", [this] { built.push_back("ByIndex"); }},
    });
    world.LoadScene("From");
  }
};

TEST(LoadScene, EachMomentLoadsOnceAndByNameWithoutAnIndex) {
  for (Timestyle when : {Timestyle::OnCreation, Timestyle::OnFirstStart, Timestyle::PerFrame,
                         Timestyle::AfterFrameUpdates}) {
    Scenes s([when](LoadScene& c) {
      c.when = when;
      c.loadName = "ByName";
    });
    s.world.Step(10);
    EXPECT_EQ(s.built, (std::vector<std::string>{"From", "ByName"})) << static_cast<int>(when);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "ByName");
  }
}

TEST(LoadScene, APositionOfZeroOrMoreWinsOverTheName) {
  for (int index : {0, 2}) {
    Scenes s([index](LoadScene& c) {
      c.when = Timestyle::OnFirstStart;
      c.loadName = "ByName";
      c.loadIndex = index;
      c.asynchronous = index == 2;
    });
    s.world.Step(3);
    const char* expected = index == 0 ? "From" : "ByIndex";
    EXPECT_EQ(s.built.back(), expected);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), expected);
    // Reloading "From" makes a new component that loads again: exactly once per life.
    if (index == 0) {
      EXPECT_EQ(s.built.size(), 4u);
    }
  }
}

// It removes itself as it loads, so a request for a scene that is not there is made once.
TEST(LoadScene, ItRemovesItselfEvenWhenTheSceneIsMissing) {
  Scenes s([](LoadScene& c) {
    c.when = Timestyle::PerFrame;
    c.loadName = "Nowhere";
  });
  engine::Log::ClearRecent();
  s.world.Step(5);
  EXPECT_EQ(s.world.Find<LoadScene>(true), nullptr);
  EXPECT_EQ(engine::Log::Recent().size(), 1u);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "From");
}

}  // namespace
