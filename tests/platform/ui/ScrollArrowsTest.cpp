#include "platform/ui/ScrollArrows.h"

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiBuild.h"
#include "support/World.h"

namespace ui = engine::ui;

namespace engine {
namespace {

struct Row {
  ScrollRect* scroll = nullptr;
  ScrollArrows* arrows = nullptr;
  SceneObject* back = nullptr;
  SceneObject* forward = nullptr;
};

// A 500-wide row of `items` cards 100 wide, 10 apart, with its two arrows.
Row BuildRow(testsupport::World& world, int items) {
  Row r;
  world.Build([&] {
    SceneObject& canvas = ui::Canvas("Canvas");
    r.scroll = &ui::HorizontalScrollView(canvas, "Row", {0.5f, 0.5f}, {0, 0}, {500, 120}, 10);
    for (int i = 0; i < items; ++i)
      ui::Panel(r.scroll->content->sceneObject(), "Card", {0.5f, 0.5f}, {0, 0}, {100, 100});
    r.back = &ui::Panel(canvas, "Back", {0.5f, 0.5f}, {-270, 0}, {30, 30}).sceneObject();
    r.forward = &ui::Panel(canvas, "Forward", {0.5f, 0.5f}, {270, 0}, {30, 30}).sceneObject();
    r.arrows = &r.scroll->sceneObject().AddComponent<ScrollArrows>();
    r.arrows->scroll.Reset(r.scroll);
    r.arrows->back.Reset(r.back);
    r.arrows->forward.Reset(r.forward);
  });
  world.Step();
  return r;
}

float Middle(const RectTransform& rt) { return rt.screenRect().Center().x; }

// A row that fits is centred, shows no arrow and does not move under a drag.
TEST(ScrollArrows, ARowThatFitsIsCentredWithNoArrows) {
  testsupport::World world;
  Row r = BuildRow(world, 3);
  const RectTransform& view = *r.scroll->GetComponent<RectTransform>();
  EXPECT_NEAR(Middle(*r.scroll->content), Middle(view), 0.5f);
  EXPECT_FALSE(r.back->activeSelf());
  EXPECT_FALSE(r.forward->activeSelf());
  r.arrows->Step(1);
  world.Drag(0, {640, 360}, {500, 360}, 10);
  world.Step(30);
  EXPECT_NEAR(Middle(*r.scroll->content), Middle(view), 0.5f);
}

// A row wider than its view starts at its start with the forward arrow shown; each press moves
// it on until its end, where only the back arrow is left.
TEST(ScrollArrows, AnOverflowingRowShowsTheArrowOfEachHiddenEnd) {
  testsupport::World world;
  Row r = BuildRow(world, 12);  // 1310 wide in 500: 810 hidden
  ASSERT_TRUE(r.arrows->Overflows());
  EXPECT_FLOAT_EQ(r.scroll->horizontalNormalizedPosition(), 0.0f);
  EXPECT_FALSE(r.back->activeSelf());
  EXPECT_TRUE(r.forward->activeSelf());

  r.arrows->Step(1);
  world.Step();
  const float once = r.scroll->horizontalNormalizedPosition();
  EXPECT_NEAR(once, 0.8f * 500.0f / 810.0f, 1e-3f);
  EXPECT_TRUE(r.back->activeSelf());
  EXPECT_TRUE(r.forward->activeSelf());
  r.arrows->Step(1);
  r.arrows->Step(1);
  world.Step();
  EXPECT_FLOAT_EQ(r.scroll->horizontalNormalizedPosition(), 1.0f);
  EXPECT_TRUE(r.back->activeSelf());
  EXPECT_FALSE(r.forward->activeSelf());

  for (int i = 0; i < 3; ++i) r.arrows->Step(-1);
  world.Step();
  EXPECT_FLOAT_EQ(r.scroll->horizontalNormalizedPosition(), 0.0f);
  EXPECT_FALSE(r.back->activeSelf());
  EXPECT_TRUE(r.forward->activeSelf());
}

}  // namespace
}  // namespace engine
