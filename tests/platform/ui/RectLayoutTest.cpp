/*
 * Checks the layout arithmetic on plain values, with no world or canvas. It covers placing a
 * rectangle from its anchors, finding the size delta for a wanted size, and mapping points between
 * nested spaces and the screen.
 */
#include "platform/ui/RectLayout.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectLaidOut(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST(RectLayout, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
  const Rect parent{-640, -360, 1280, 720};  // a parent with its pivot at its centre
  // pivotAt is in the parent's coordinates, while rect is measured from that pivot. For the bottom
  // strip, the anchors span the parent's lower edge at y -360, the offset of 5 puts the pivot at
  // -355, and the size is 1280 + 0 by 0 + 80.
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec2 pivotAt;
    Rect rect;
  };
  const Case cases[] = {
      {"centred box",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {0, 0},
       {-100, -50, 200, 100}},
      {"bottom-left corner, pivot bottom-left",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {50, 50},
       {-630, -340},
       {0, 0, 50, 50}},
      {"top-right corner, pivot top-right",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {100, 40},
       {630, 350},
       {-100, -40, 100, 40}},
      {"stretched full",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {0, 0},
       {0, 0},
       {-640, -360, 1280, 720}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -20},
       {0, 0},
       {-620, -350, 1240, 700}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 80}, {0, -355}, {-640, 0, 1280, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectPlacement p = RectLayout::Place(parent, c.anchorMin, c.anchorMax, c.pivot,
                                        c.anchoredPosition, c.sizeDelta);
    EXPECT_NEAR(p.pivotPosition.x, c.pivotAt.x, 1e-3f);
    EXPECT_NEAR(p.pivotPosition.y, c.pivotAt.y, 1e-3f);
    ExpectLaidOut(p.rect, c.rect.x, c.rect.y, c.rect.width, c.rect.height);
  }
}

TEST(RectLayout, SizeDeltaForGivesTheSizeBetweenStretchedAnchors) {
  const Rect parent{0, 0, 400, 300};
  // The delta is the wanted size minus the anchors' span: 150 - 0.5 * 400 = -50 and 250 - 300 =
  // -50.
  Vec2 delta = RectLayout::SizeDeltaFor(parent, {0, 0}, {0.5f, 1}, {150, 250});
  EXPECT_FLOAT_EQ(delta.x, -50);
  EXPECT_FLOAT_EQ(delta.y, -50);
}

TEST(RectLayout, SpacesMapToScreenAndBack) {
  UiSpace canvas{{640, 360}, {1.5f, 1.5f}};
  // Scales multiply, 1.5 * 2 = 3, but the child's offset is scaled by its parent alone, so local
  // 10 lands at 640 + 150 + 30 = 820.
  UiSpace child = canvas.Child({100, 0}, {2, 2});
  Vec2 screen = child.ToScreen(Vec2(10, 10));
  EXPECT_FLOAT_EQ(screen.x, 640 + 1.5f * 100 + 3 * 10);
  EXPECT_FLOAT_EQ(screen.y, 360 + 3 * 10);
  Vec2 back;
  ASSERT_TRUE(child.ToLocal(screen, back));
  EXPECT_NEAR(back.x, 10, 1e-4f);
  EXPECT_NEAR(back.y, 10, 1e-4f);

  // A zero scale puts every local x on one screen x, so there is no way back and ToLocal reports
  // failure.
  UiSpace collapsed = canvas.Child({0, 0}, {0, 1});
  EXPECT_FALSE(collapsed.ToLocal({0, 0}, back));
  // A mirrored element still covers a positive-size box on screen.
  ExpectLaidOut(canvas.Child({0, 0}, {-1, 1}).ToScreen(Rect{0, 0, 10, 10}), 625, 360, 15, 15);
}

}  // namespace
}  // namespace engine
