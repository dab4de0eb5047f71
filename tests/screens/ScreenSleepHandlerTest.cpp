/*
 * Follows one component through being enabled, disabled, enabled again and destroyed, and reads
 * the headless backend's screen saver flag after each change.
 */
#include <gtest/gtest.h>

#include "screens/ScreenSleepHandler.h"
#include "support/World.h"

namespace {

TEST(ScreenSleepHandler, KeepsTheScreenAwakeOnlyWhileEnabled) {
  testsupport::World world;
  ScreenSleepHandler* handler = nullptr;
  world.Build([&] { handler = &engine::CreateObject("Awake").AddComponent<ScreenSleepHandler>(); });
  EXPECT_FALSE(world.backend().screenSaverEnabled());
  handler->SetEnabled(false);
  EXPECT_TRUE(world.backend().screenSaverEnabled());
  handler->SetEnabled(true);
  EXPECT_FALSE(world.backend().screenSaverEnabled());
  engine::Destroy(&handler->sceneObject());
  // One frame runs between the Destroy call and the last check.
  world.Step();
  EXPECT_TRUE(world.backend().screenSaverEnabled());
}

}  // namespace
