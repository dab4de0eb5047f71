#include "players/InputManager.h"

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/UiBuild.h"
#include "support/World.h"

namespace ui = engine::ui;

namespace {

using engine::Vec2;

class InputManagerTest : public ::testing::Test {
 protected:
  testsupport::World world;
  InputManager* input = nullptr;
  // A control in the bottom left corner of the screen.
  const Vec2 onControl{60.0f, 60.0f};
  const Vec2 onTable{640.0f, 360.0f};

  void SetUp() override {
    world.Build([&] {
      engine::SceneObject& canvas = ui::Canvas("Canvas");
      ui::Panel(canvas, "Control", {0.0f, 0.0f}, {60.0f, 60.0f}, {100.0f, 100.0f});
      input = &engine::CreateObject("Input").AddComponent<InputManager>();
    });
    world.Step();
  }
};

TEST_F(InputManagerTest, OneFingerGoesThroughStartStayAndEnd) {
  input->sensitivityTouch = 2.0f;
  world.TouchDown(3, onTable);
  world.Step();
  EXPECT_EQ(input->State(), TouchState::START);
  EXPECT_EQ(input->TouchPosition(), onTable);
  EXPECT_EQ(input->PointerId(), 3);

  world.Step();  // the finger stays where it is
  EXPECT_EQ(input->State(), TouchState::STAY);
  EXPECT_EQ(input->DeltaTouchPosition(), Vec2(0.0f));

  world.TouchMove(3, onTable + Vec2(5.0f, -2.0f));
  world.Step();
  EXPECT_EQ(input->State(), TouchState::STAY);
  EXPECT_EQ(input->DeltaTouchPosition(), Vec2(10.0f, -4.0f)) << "movement times the sensitivity";

  world.TouchUp(3, onTable + Vec2(5.0f, -2.0f));
  world.Step();
  EXPECT_EQ(input->State(), TouchState::END);

  world.Step(3);  // no touches at all: the last state stays
  EXPECT_EQ(input->State(), TouchState::END);
}

TEST_F(InputManagerTest, CancelledTouchLeavesTheStateAndItsMovementStays) {
  world.TouchDown(0, onTable);
  world.Step();
  world.TouchMove(0, onTable + Vec2(3.0f, 0.0f));
  world.Step();
  ASSERT_EQ(input->State(), TouchState::STAY);
  // The finger moves and the system takes it away in the same frame.
  world.TouchMove(0, onTable + Vec2(10.0f, 0.0f));
  world.TouchCancel(0);
  world.Step();
  EXPECT_EQ(input->State(), TouchState::STAY);
  world.Step(2);
  EXPECT_EQ(input->State(), TouchState::STAY) << "no touch ends it";
  EXPECT_EQ(input->DeltaTouchPosition(), Vec2(7.0f, 0.0f)) << "until the next touch is read";
  EXPECT_EQ(input->TouchPosition(), onTable + Vec2(10.0f, 0.0f));
}

TEST_F(InputManagerTest, LockClearsAndIgnoresTouchesUntilAFreshOneAfterUnlock) {
  world.TouchDown(1, onTable);
  world.Step();
  input->Lock();
  EXPECT_EQ(input->State(), TouchState::UNKNOWN);
  EXPECT_EQ(input->TouchPosition(), Vec2(0.0f));
  EXPECT_EQ(input->DeltaTouchPosition(), Vec2(0.0f));
  EXPECT_EQ(input->PointerId(), 0);

  world.TouchMove(1, onTable + Vec2(3.0f, 3.0f));
  world.Step();
  EXPECT_EQ(input->State(), TouchState::UNKNOWN) << "locked: nothing is read";
  EXPECT_EQ(input->PointerId(), 0);

  input->Unlock();
  world.TouchMove(1, onTable + Vec2(6.0f, 6.0f));
  world.Step();
  EXPECT_EQ(input->State(), TouchState::UNKNOWN) << "a finger already down does not count as held";
  EXPECT_EQ(input->PointerId(), 1) << "but it is read";

  world.TouchUp(1, onTable);
  world.Step();
  world.TouchDown(2, onTable);
  world.Step();
  EXPECT_EQ(input->State(), TouchState::START);
}

TEST_F(InputManagerTest, AFingerOverAControlStopsTheScanWhenUIIsIgnored) {
  input->IgnoreUI(true);
  world.TouchDown(0, onControl);
  world.Step();
  EXPECT_EQ(input->State(), TouchState::UNKNOWN) << "a press on a control is not a table touch";

  // A second finger on the table, read after the one on the control, is not seen either.
  world.TouchDown(1, onTable);
  world.Step();
  EXPECT_EQ(input->State(), TouchState::UNKNOWN);
  EXPECT_EQ(input->PointerId(), 0);

  // Once the control's finger slides off it, it is read, but it never started on the table.
  world.TouchMove(0, onTable + Vec2(0.0f, 100.0f));
  world.Step();
  EXPECT_EQ(input->PointerId(), 1) << "the last touch read wins";
}

TEST_F(InputManagerTest, WithoutIgnoringUIEveryTouchIsReadAndTheLastWins) {
  world.TouchDown(0, onControl);
  world.Step();
  EXPECT_EQ(input->State(), TouchState::START);
  world.TouchDown(5, onTable);
  world.Step();
  EXPECT_EQ(input->State(), TouchState::START);
  EXPECT_EQ(input->PointerId(), 5);
  EXPECT_EQ(input->TouchPosition(), onTable);
}

TEST_F(InputManagerTest, AHeldControlFingerReportsStayOnlyIfAnotherTouchStarted) {
  input->IgnoreUI(true);
  // A table touch starts and ends; a later press on a control, dragged off it, stays ended.
  world.Tap(onTable, 0);
  ASSERT_EQ(input->State(), TouchState::END);
  world.TouchDown(1, onControl);
  world.Step();
  world.TouchMove(1, onTable);
  world.Step();
  EXPECT_EQ(input->State(), TouchState::END);
}

}  // namespace
