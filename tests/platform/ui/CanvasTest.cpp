/*
 * Checks how a canvas maps layout units to pixels, first through the two scale formulas alone and
 * then through real elements in a world. The layout tests build boxes on a 1280 by 720 reference,
 * change the window, a scale or a pivot, and compare the resulting screen rectangles. Positions
 * count from the bottom left with y upwards.
 */
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"
#include "support/World.h"
#include "UiKit.h"

namespace engine {
namespace {

// Takes the lower left corner and the size in pixels, and allows a hundredth of a pixel for
// rounding in the scaling.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.01f);
  EXPECT_NEAR(r.y, y, 0.01f);
  EXPECT_NEAR(r.width, w, 0.01f);
  EXPECT_NEAR(r.height, h, 0.01f);
}

TEST(Canvas, ScaleFactorFollowsTheMatchedSide) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  // Match 0 follows the width, 1 the height, and values between mix the two ratios by powers, not
  // by a plain average: 2560 by 720 has ratios 2 and 1, and half way gives the square root of 2,
  // not 1.5.
  const Case cases[] = {
      {{1280, 720}, 0.5f, 1.0f}, {{2560, 1440}, 0.5f, 2.0f}, {{640, 360}, 1.0f, 0.5f},
      {{2560, 720}, 0.0f, 2.0f}, {{2560, 720}, 1.0f, 1.0f},  {{2560, 720}, 0.5f, 1.41421356f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Canvas::ScaleFactor(c.screen, {1280, 720}, c.match), c.scale, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(Canvas, ExpandKeepsTheWholeReferenceOnScreen) {
  struct Case {
    Vec2 screen;
    float scale;
  };
  // The smaller of the two ratios wins. For 1024 by 768 they are 0.8 and about 1.07, so the scale
  // is 0.8 and the canvas measures 1280 by 960 units.
  const Case cases[] = {
      {{1280, 720}, 1.0f},          // the reference itself
      {{2340, 1080}, 1.5f},         // a wide phone: the height match
      {{1280, 500}, 500.0f / 720},  // wider still
      {{900, 700}, 900.0f / 1280},  // a squarer window: the width match, the canvas taller
      {{1024, 768}, 0.8f},
  };
  for (const Case& c : cases) {
    const float scale = Canvas::ExpandScaleFactor(c.screen, {1280, 720});
    EXPECT_NEAR(scale, c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
    // The screen divided by the scale is the canvas size in layout units, and neither side may
    // fall below the reference.
    EXPECT_GE(c.screen.x / scale, 1280 - 0.01f);
    EXPECT_GE(c.screen.y / scale, 720 - 0.01f);
  }
}

TEST(Canvas, AnchoredElementsKeepTheirCornersAtTwoWindowSizes) {
  testsupport::World world;
  SceneObject* corner = nullptr;
  SceneObject* centre = nullptr;
  SceneObject* bar = nullptr;
  world.Build([&] {
    SceneObject& canvas = uikit::MakeCanvas(world.engine());
    corner = &uikit::MakeBox(world.engine(), canvas, "TopRight", {1, 1}, {-60, -40}, {100, 50});
    centre = &uikit::MakeBox(world.engine(), canvas, "Centre", {0.5f, 0.5f}, {0, 100}, {200, 80});
    bar = &uikit::MakeBox(world.engine(), canvas, "BottomBar", {0, 0}, {0, 0}, {0, 60});
    // With the anchors spread from left to right, the zero width means no more and no less than
    // the parent's width. The pivot at the bottom makes the 60 units rise from the screen's edge.
    auto* rt = bar->GetComponent<RectTransform>();
    rt->anchorMax = {1, 0};
    rt->pivot = {0.5f, 0};
  });
  world.Step();

  // At the reference size one layout unit is one pixel.
  ExpectRect(corner->GetComponent<RectTransform>()->screenRect(), 1280 - 60 - 50, 720 - 40 - 25,
             100, 50);
  ExpectRect(centre->GetComponent<RectTransform>()->screenRect(), 640 - 100, 360 + 100 - 40, 200,
             80);
  ExpectRect(bar->GetComponent<RectTransform>()->screenRect(), 0, 0, 1280, 60);

  // A window twice the size: everything doubles and stays at its anchors.
  Screen::width = 2560;
  // The new size reaches the elements with the step that follows.
  Screen::height = 1440;
  world.Step();
  ExpectRect(corner->GetComponent<RectTransform>()->screenRect(), 2560 - 120 - 100, 1440 - 80 - 50,
             200, 100);
  ExpectRect(centre->GetComponent<RectTransform>()->screenRect(), 1280 - 200, 720 + 200 - 80, 400,
             160);
  ExpectRect(bar->GetComponent<RectTransform>()->screenRect(), 0, 0, 2560, 120);

  // A wider window at the same height, matching both sides half way: the bar still spans it.
  Screen::width = 1920;
  Screen::height = 720;
  world.Step();
  // The ratios are 1.5 and 1, so s is about 1.22 and the bar is about 73.5 pixels high.
  float s = Canvas::ScaleFactor({1920, 720}, {1280, 720}, 0.5f);
  ExpectRect(bar->GetComponent<RectTransform>()->screenRect(), 0, 0, 1920, 60 * s);
  ExpectRect(corner->GetComponent<RectTransform>()->screenRect(), 1920 - (60 + 50) * s,
             720 - (40 + 25) * s, 100 * s, 50 * s);
}

TEST(Canvas, ChildScaleScalesAboutThePivotAndCarriesToChildren) {
  testsupport::World world;
  SceneObject* panel = nullptr;
  SceneObject* child = nullptr;
  world.Build([&] {
    SceneObject& canvas = uikit::MakeCanvas(world.engine());
    panel = &uikit::MakeBox(world.engine(), canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {400, 200});
    child = &uikit::MakeBox(world.engine(), *panel, "Child", {1, 1}, {-50, -50}, {100, 100});
  });
  // The panel shrinks about its centre to 200 by 100, putting its top right corner at 740, 410.
  // The child's offset shrinks too, from 50 to 25, so its 50 pixel box ends exactly at that
  // corner.
  panel->transform().SetLocalScale(Vec3(0.5f, 0.5f, 1));
  ExpectRect(panel->GetComponent<RectTransform>()->screenRect(), 640 - 100, 360 - 50, 200, 100);
  ExpectRect(child->GetComponent<RectTransform>()->screenRect(), 640 + 100 - 50, 360 + 50 - 50, 50,
             50);

  Vec2 local;
  ASSERT_TRUE(
      child->GetComponent<RectTransform>()->ScreenPointToLocalPoint({640 + 100, 360 + 50}, local));
  EXPECT_NEAR(local.x, 50, 1e-3f);  // the child's top-right corner, in its own (unscaled) units
  EXPECT_NEAR(local.y, 50, 1e-3f);
  // At zero scale every local point falls on one screen point, so there is no way back and the
  // call must report failure.
  panel->transform().SetLocalScale(Vec3(0, 0, 1));
  EXPECT_FALSE(child->GetComponent<RectTransform>()->ScreenPointToLocalPoint({640, 360}, local));
}

TEST(Canvas, StretchLeavesTheMarginsAtAnyPivot) {
  testsupport::World world;
  SceneObject* box = nullptr;
  world.Build([&] {
    SceneObject& canvas = uikit::MakeCanvas(world.engine());
    box = &uikit::MakeBox(world.engine(), canvas, "Box", {0, 0}, {0, 0}, {0, 0});
  });
  for (Vec2 pivot : {Vec2(0.5f), Vec2(0.0f), Vec2(1.0f, 0.25f)}) {
    auto* rt = box->GetComponent<RectTransform>();
    rt->pivot = pivot;
    // The margins are left, bottom, right and top: 10 + 30 leaves 1240 of the width and 20 + 40
    // leaves 660 of the height. The pivot is changed first because Stretch has to allow for it
    // when it places the box.
    rt->Stretch(10, 20, 30, 40);
    ExpectRect(rt->screenRect(), 10, 20, 1280 - 40, 720 - 60);
  }
}

}  // namespace
}  // namespace engine
