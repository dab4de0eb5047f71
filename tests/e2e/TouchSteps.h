#pragma once
// What the whole-journey tests share: waiting for a scene change to end, a finger's tap on a
// shown control, and the last pop-up the game announced.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "screens/NavigationTestKit.h"
#include "support/World.h"

namespace e2e {

// Steps until a scene change has ended on `scene`.
inline bool ArriveAt(testsupport::World& world, const std::string& scene, int maxFrames = 900) {
  return world.StepUntil(
      [&] { return !navtest::Fading() && engine::SceneManager::ActiveSceneName() == scene; },
      maxFrames);
}

// A finger's tap on a shown control.
inline void TapOn(testsupport::World& world, const engine::SceneObject* o) {
  ASSERT_NE(o, nullptr);
  ASSERT_TRUE(o->activeInHierarchy()) << o->name << " is not on the screen";
  world.Tap(o->GetComponent<engine::RectTransform>()->screenRect().Center());
}

inline void TapOn(testsupport::World& world, const std::string& name) {
  TapOn(world, engine::Find(name));
}

// The last "popup: ..." event line, or "" when there was none.
inline std::string LastPopup(const testsupport::World& world) {
  for (auto it = world.events().rbegin(); it != world.events().rend(); ++it)
    if (it->rfind("popup: ", 0) == 0) return *it;
  return "";
}

}  // namespace e2e
