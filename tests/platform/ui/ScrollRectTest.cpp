#include "platform/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "support/World.h"
#include "UiKit.h"

namespace engine {
namespace {

// A 400 x 200 view in the middle of the screen over a row 1600 long: the row's left end sits at
// the view's left edge at position 0 and the row can travel 1200 to the left.
class ScrollRectTest : public ::testing::Test {
 protected:
  testsupport::World world;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  Button* button = nullptr;
  std::vector<Vec2> changes;
  const Vec2 centre{640, 360};

  void SetUp() override {
    world.Build([&] {
      SceneObject& canvas = uikit::MakeCanvas(world.engine());
      SceneObject& view =
          uikit::MakeBox(world.engine(), canvas, "View", {0.5f, 0.5f}, {0, 0}, {400, 200});
      view.AddComponent<RectMask2D>();
      scroll = &view.AddComponent<ScrollRect>();
      SceneObject& row =
          uikit::MakeBox(world.engine(), view, "Row", {0, 0.5f}, {0, 0}, {1600, 200});
      content = row.GetComponent<RectTransform>();
      content->pivot = {0, 0.5f};
      scroll->content.Reset(content);
      scroll->vertical = false;
      SceneObject& b = uikit::MakeBox(world.engine(), row, "Item", {0, 0.5f}, {100, 0}, {150, 150});
      button = &b.AddComponent<Button>();
    });
    scroll->onValueChanged.AddListener([this](Vec2 p) { changes.push_back(p); });
    world.Step();
  }

  // Drags from `from` by `step` per frame for `frames` frames and lets go without stopping.
  void Fling(Vec2 from, Vec2 step, int frames) {
    world.TouchDown(0, from);
    world.Step();
    Vec2 at = from;
    for (int i = 0; i < frames; ++i) {
      at += step;
      world.TouchMove(0, at);
      world.Step();
    }
    world.TouchUp(0, at);
    world.Step();
  }

  bool SettleWithin(float seconds) {
    return world.StepUntil(
        [&] { return scroll->velocity() == Vec2(0.0f) && !scroll->isDragging(); },
        static_cast<int>(seconds * 60));
  }
};

TEST_F(ScrollRectTest, NormalisedPositionMapsTheRowOntoTheView) {
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
  scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->anchoredPosition.x, -600.0f, 1e-3f);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-5f);
  scroll->SetHorizontalNormalizedPosition(1.0f);
  EXPECT_NEAR(content->anchoredPosition.x, -1200.0f, 1e-3f);

  // The change is reported once, in the frame after it was made, with the new position.
  changes.clear();
  world.Step();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_NEAR(changes[0].x, 1.0f, 1e-5f);
  world.Step();
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(ScrollRectTest, TheRowFollowsTheFingerAndInertiaSettlesInRange) {
  Fling(centre + Vec2(150, 0), {-40, 0}, 6);
  float atRelease = content->anchoredPosition.x;
  EXPECT_NEAR(atRelease, -240.0f, 41.0f);  // under the finger (the release frame glides a little)
  EXPECT_LT(scroll->velocity().x, -500.0f);
  changes.clear();
  ASSERT_TRUE(SettleWithin(10.0f));
  float rest = content->anchoredPosition.x;
  EXPECT_LT(rest, atRelease - 200.0f);  // it glided on after the finger let go
  EXPECT_GT(rest, -1200.0f);
  EXPECT_GT(changes.size(), 10u);
  // Each frame moved less than the one before: it slows down, never speeds up.
  for (std::size_t i = 2; i < changes.size(); ++i)
    EXPECT_LE(std::abs(changes[i].x - changes[i - 1].x),
              std::abs(changes[i - 1].x - changes[i - 2].x) + 1e-6f);
  std::size_t settled = changes.size();
  world.Step(30);
  EXPECT_EQ(changes.size(), settled);  // at rest nothing is reported
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, rest);
}

TEST_F(ScrollRectTest, PullingPastAnEndStretchesAndSpringsBack) {
  world.TouchDown(0, centre);
  world.Step();
  for (int i = 1; i <= 10; ++i) {
    world.TouchMove(0, centre + Vec2(15.0f * i, 0));
    world.Step();
  }
  float stretched = content->anchoredPosition.x;
  EXPECT_GT(stretched, 10.0f);
  EXPECT_LT(stretched, 150.0f);  // resisted: less than the finger's 150
  world.TouchUp(0, centre + Vec2(150, 0));
  world.Step();
  ASSERT_TRUE(SettleWithin(3.0f));
  EXPECT_NEAR(content->anchoredPosition.x, 0.0f, 1e-3f);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.0f, 1e-5f);
}

TEST_F(ScrollRectTest, AFlingHardIntoTheFarEndComesToRestAtIt) {
  scroll->SetHorizontalNormalizedPosition(0.9f);
  world.Step();
  Fling(centre + Vec2(150, 0), {-60, 0}, 5);
  ASSERT_TRUE(SettleWithin(5.0f));
  EXPECT_NEAR(content->anchoredPosition.x, -1200.0f, 0.02f);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 1e-4f);
}

TEST_F(ScrollRectTest, ScrollingGoesOnWhileTheGameIsPaused) {
  Time::timeScale = 0.0f;
  Fling(centre + Vec2(150, 0), {-40, 0}, 6);
  float atRelease = content->anchoredPosition.x;
  ASSERT_TRUE(SettleWithin(10.0f));
  EXPECT_LT(content->anchoredPosition.x, atRelease - 100.0f);
  Time::timeScale = 1.0f;
}

TEST_F(ScrollRectTest, ATapOnAnItemClicksItButADragFromItScrolls) {
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Vec2 onItem = uikit::Centre(button->sceneObject());
  world.TouchDown(0, onItem);
  world.Step();
  world.TouchMove(0, onItem + Vec2(-4, 0));  // a wobble under the drag threshold
  world.Step();
  world.TouchUp(0, onItem + Vec2(-4, 0));
  world.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0.0f);

  Fling(onItem, {-30, 0}, 5);
  EXPECT_EQ(clicks, 1);
  EXPECT_LT(content->anchoredPosition.x, -100.0f);
  EXPECT_FALSE(button->isPressed());
}

TEST_F(ScrollRectTest, AFingerOnTheViewCatchesTheGlide) {
  Fling(centre + Vec2(150, 0), {-40, 0}, 6);
  world.Step(3);
  ASSERT_NE(scroll->velocity().x, 0.0f);
  world.TouchDown(1, centre);
  world.Step();
  float held = content->anchoredPosition.x;
  world.Step(10);
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, held);
  world.TouchUp(1, centre);
  world.Step();
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(ScrollRectVertical, AListStartsAtItsTopAndScrollsUpWithTheFinger) {
  testsupport::World world;
  ScrollRect* scroll = nullptr;
  RectTransform* list = nullptr;
  world.Build([&] {
    SceneObject& canvas = uikit::MakeCanvas(world.engine());
    SceneObject& view =
        uikit::MakeBox(world.engine(), canvas, "View", {0.5f, 0.5f}, {0, 0}, {300, 300});
    view.AddComponent<RectMask2D>();
    scroll = &view.AddComponent<ScrollRect>();
    scroll->horizontal = false;
    SceneObject& column =
        uikit::MakeBox(world.engine(), view, "List", {0.5f, 1}, {0, 0}, {300, 900});
    list = column.GetComponent<RectTransform>();
    list->pivot = {0.5f, 1};
    scroll->content.Reset(list);
  });
  world.Step();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5f);  // top rows showing
  // Pushing the list up shows the rows below: the position goes down from 1.
  world.Drag(0, {640, 300}, {640, 450}, 10);
  world.StepUntil([&] { return scroll->velocity() == Vec2(0.0f); }, 600);
  EXPECT_LT(scroll->verticalNormalizedPosition(), 0.9f);
  EXPECT_GT(list->anchoredPosition.y, 100.0f);
  EXPECT_FLOAT_EQ(list->anchoredPosition.x, 0.0f);  // the horizontal axis is off
  scroll->SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(list->anchoredPosition.y, 600.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
