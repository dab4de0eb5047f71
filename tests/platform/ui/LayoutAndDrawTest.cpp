/*
 * Checks the rectangles that layout gives to UI elements and the draw commands that come out of
 * them. The layout group tests build a parent with children, force a canvas update and then read
 * screen rectangles, because the group replaces the positions the children were created with. The
 * drawing test runs a frame and the draw layers before it reads the recorded commands. Screen
 * rectangles start at their lower left corner with y growing upwards, and the window's centre is
 * {640, 360}.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Draw2D.h"
#include "platform/render/Texture.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/ui/WindowLayout.h"
#include "support/World.h"
#include "UiKit.h"

namespace engine {
namespace {

// Five items in rows of two: the grid is as wide as a full row and as tall as its three rows,
// and the last item, alone in its row, is centred under the others.
TEST(LayoutGroup, ARowThatWrapsPlacesItsChildrenInRows) {
  testsupport::World world;
  SceneObject* grid = nullptr;
  std::vector<SceneObject*> items;
  world.Build([&] {
    SceneObject& canvas = uikit::MakeCanvas(world.engine());
    grid = &uikit::MakeBox(world.engine(), canvas, "Grid", {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto& group = grid->AddComponent<HorizontalLayoutGroup>();
    group.spacing = 10;
    group.childAlignment = TextAnchor::UpperCenter;
    // Lets the group resize the grid, which starts at 10 by 10, smaller than a single item.
    group.fitContent = true;
    group.wrapAfter = 2;
    for (int i = 0; i < 5; ++i)
      items.push_back(
          &uikit::MakeBox(world.engine(), *grid, "Item", {0.5f, 0.5f}, {0, 0}, {100, 50}));
  });
  Canvas::ForceUpdateCanvases();
  const Rect r = grid->GetComponent<RectTransform>()->screenRect();
  // Width is 100 + 10 + 100 = 210; height is three rows of 50 and two gaps of 10, which is 170.
  EXPECT_FLOAT_EQ(r.width, 210);
  EXPECT_FLOAT_EQ(r.height, 170);
  // Because y grows upwards, the top edge is y + height. Offsets are taken from this corner so
  // that they read right and down, in the order the rows fill.
  const Vec2 topLeft(r.x, r.y + r.height);
  // The fifth item is alone in the third row: (210 - 100) / 2 = 55 across and 2 * (50 + 10) = 120
  // down.
  const Vec2 expected[] = {{0, 0}, {110, 0}, {0, 60}, {110, 60}, {55, 120}};  // right and down
  for (int i = 0; i < 5; ++i) {
    const Rect item = items[i]->GetComponent<RectTransform>()->screenRect();
    EXPECT_FLOAT_EQ(item.x - topLeft.x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(topLeft.y - (item.y + item.height), expected[i].y) << i;
  }
}

// A list of n rows needs n * row + (n - 1) * spacing. With rows of 150 and gaps of 10, three need
// 470 and four need 630, so a room of 508 holds three, and 469 only two, which is 310.
TEST(WindowLayout, AListIsAsTallAsTheWholeRowsThatFit) {
  struct Case {
    float room, row, spacing;
    float height;
  };
  const Case cases[] = {
      {508, 150, 10, 470},  // three rows and the spacings between them
      {470, 150, 10, 470},  // exactly three
      {469, 150, 10, 310},  // a pixel short of the third
      {100, 150, 10, 150},  // never less than one row
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(WindowLayout::WholeRows(c.room, c.row, c.spacing), c.height) << c.room;
}

TEST(LayoutGroup, ARowPlacesActiveChildrenAndFitsItsWidth) {
  testsupport::World world;
  SceneObject* row = nullptr;
  std::vector<SceneObject*> items;
  world.Build([&] {
    SceneObject& canvas = uikit::MakeCanvas(world.engine());
    row = &uikit::MakeBox(world.engine(), canvas, "Row", {0, 0.5f}, {0, 0}, {10, 100});
    // With anchor and pivot both on the left, the row's left edge stays at x 0 while fitting
    // changes its width.
    row->GetComponent<RectTransform>()->pivot = {0, 0.5f};
    auto& group = row->AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom: the first item starts at 10 and the 20 is added after
    // the last one.
    group.padding = {10, 20, 0, 0};
    group.spacing = 5;
    group.childAlignment = TextAnchor::MiddleLeft;
    group.fitContent = true;
    for (float w : {50.f, 80.f, 30.f, 60.f})
      items.push_back(&uikit::MakeBox(world.engine(), *row, "Item", {0.5f, 0.5f}, {0, 0}, {w, 40}));
  });
  // An inactive child takes neither width nor spacing, so the fourth item follows the second
  // directly.
  items[2]->SetActive(false);  // left out of the row
  Canvas::ForceUpdateCanvases();
  Rect r = row->GetComponent<RectTransform>()->screenRect();
  EXPECT_FLOAT_EQ(r.width, 10 + 50 + 5 + 80 + 5 + 60 + 20);
  EXPECT_FLOAT_EQ(r.x, 0);
  // Each left edge is the previous one plus its width and the gap: 10, then 10 + 50 + 5 = 65, then
  // 65 + 80 + 5 = 150. The 0 belongs to the inactive item, which the loop skips.
  float expectedLeft[] = {10, 65, 0, 150};
  for (int i : {0, 1, 3}) {
    Rect item = items[i]->GetComponent<RectTransform>()->screenRect();
    EXPECT_FLOAT_EQ(item.x, expectedLeft[i]) << i;
    EXPECT_FLOAT_EQ(item.y, 360 - 20) << i;  // centred in the row's height
  }
}

TEST(LayoutGroup, AColumnRunsTopToBottomAndAlignsItsChildren) {
  testsupport::World world;
  std::vector<SceneObject*> items;
  world.Build([&] {
    SceneObject& canvas = uikit::MakeCanvas(world.engine());
    SceneObject& column =
        uikit::MakeBox(world.engine(), canvas, "Column", {0.5f, 0.5f}, {0, 0}, {300, 400});
    auto& group = column.AddComponent<VerticalLayoutGroup>();
    // The third value is the top padding, so the first entry begins 10 below the column's upper
    // edge.
    group.padding = {0, 0, 10, 0};
    group.spacing = 10;
    group.childAlignment = TextAnchor::UpperRight;
    for (float h : {50.f, 100.f})
      items.push_back(&uikit::MakeBox(world.engine(), column, "Entry", {0, 0}, {0, 0}, {100, h}));
  });
  Canvas::ForceUpdateCanvases();
  Rect first = items[0]->GetComponent<RectTransform>()->screenRect();
  Rect second = items[1]->GetComponent<RectTransform>()->screenRect();
  // The column is 400 high around y 360, so its top is at 560. The entries' tops are then 550 and
  // 550 - 50 - 10 = 490.
  const float top = 360 + 200;
  EXPECT_FLOAT_EQ(first.y + first.height, top - 10);
  EXPECT_FLOAT_EQ(second.y + second.height, top - 10 - 50 - 10);
  EXPECT_FLOAT_EQ(first.x + first.width, 640 + 150);  // right-aligned
}

TEST(UiDrawing, GraphicsDrawInHierarchyOrderWithTheirData) {
  testsupport::World world;
  Image* timer = nullptr;
  Text* label = nullptr;
  world.Build([&] {
    SceneObject& canvas = uikit::MakeCanvas(world.engine());
    SceneObject& panel =
        uikit::MakeBox(world.engine(), canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {400, 200});
    panel.GetComponent<Image>()->color = Color(0, 0, 0, 0.5f);
    // The mask clips what is below the panel but not the panel's own image, hence the different
    // clipped flags checked further down.
    panel.AddComponent<RectMask2D>();
    SceneObject& t = uikit::MakeBox(world.engine(), panel, "Timer", {0, 0.5f}, {60, 0}, {80, 80});
    timer = t.GetComponent<Image>();
    timer->type = ImageType::Filled;
    timer->fillAmount = 0.25f;
    timer->color = Color(0, 1, 0, 1);
    SceneObject& l = world.engine().CreateObject("Name", &panel);
    // Stretching ties the label to the panel's size, which is why its text command is 400 wide.
    l.AddComponent<RectTransform>().Stretch();
    label = &l.AddComponent<Text>();
    label->text = "PLAYER 4821";
    label->alignment = TextAnchor::MiddleCenter;
    SceneObject& hiddenObject =
        uikit::MakeBox(world.engine(), panel, "Hidden", {0.5f, 0.5f}, {0, 0}, {10, 10});
    hiddenObject.SetActive(false);
  });
  world.Step();
  Draw2D::RunLayers();
  const auto& frame = Draw2D::LastFrame();
  std::vector<Draw2D::Command> ours;
  // Drops quads that are fully transparent and keeps all other commands, so the indices below
  // count only the panel, the timer and the label. The inactive box adds none.
  for (const auto& c : frame)
    if (c.kind != Draw2D::Command::Kind::Quad || c.color.a > 0) ours.push_back(c);
  ASSERT_EQ(ours.size(), 3u);
  EXPECT_EQ(ours[0].kind, Draw2D::Command::Kind::Image);
  EXPECT_FALSE(ours[0].clipped);
  EXPECT_EQ(ours[1].kind, Draw2D::Command::Kind::FilledImage);
  EXPECT_FLOAT_EQ(ours[1].fillAmount, 0.25f);
  EXPECT_EQ(ours[1].color, Color(0, 1, 0, 1));
  EXPECT_TRUE(ours[1].clipped);
  EXPECT_EQ(ours[2].kind, Draw2D::Command::Kind::Text);
  EXPECT_EQ(ours[2].text, "PLAYER 4821");
  EXPECT_FLOAT_EQ(ours[2].rect.width, 400);
  EXPECT_GT(label->preferredSize().x, 0.0f);
}

// Keeping the sprite's proportions in a 200x100 box centred on the 1280x720 window: fitted
// inside it, or covering it with the overflow past its edges.
TEST(UiDrawing, AspectModesKeepTheSpritesShape) {
  // The mode string both selects the flag to set and names the case when a check fails.
  struct Case {
    const char* mode;
    Vec2 sprite;
    Rect expected;
  };
  // Preserve takes the smaller scale: 100 / 64 turns the 64 square into 100 by 100. Cover takes
  // the larger: 200 / 160 = 1.25 beats 100 / 90, giving 200 by 112.5, which runs 6.25 past the box
  // at top and bottom.
  const Case cases[] = {
      {"preserve", {64, 64}, {640 - 50, 360 - 50, 100, 100}},
      {"cover", {160, 90}, {640 - 100, 360 - 56.25f, 200, 112.5f}},
  };
  for (const Case& c : cases) {
    testsupport::World world;
    Image* image = nullptr;
    world.Build([&] {
      SceneObject& canvas = uikit::MakeCanvas(world.engine());
      image = uikit::MakeBox(world.engine(), canvas, "Picture", {0.5f, 0.5f}, {0, 0}, {200, 100})
                  .GetComponent<Image>();
    });
    image->sprite = Sprite::CreateSized(Texture::White(), c.sprite);
    image->preserveAspect = std::string(c.mode) == "preserve";
    image->coverAspect = std::string(c.mode) == "cover";
    const Rect r = image->drawRect();
    EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.mode;
    EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.mode;
    EXPECT_FLOAT_EQ(r.width, c.expected.width) << c.mode;
    EXPECT_FLOAT_EQ(r.height, c.expected.height) << c.mode;
    // The native size is the sprite's own size, whatever the box measured before and whichever
    // aspect mode is on.
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->size(), c.sprite) << c.mode;
  }
}

}  // namespace
}  // namespace engine
