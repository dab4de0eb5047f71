/*
 * Checks how an avatar item scales and shades itself. ItemWorld builds a 200 by 100 item with a
 * picture and two tinted overlays, and the tests call the item's setters and read the size and
 * colours back from those objects.
 */
#include <gtest/gtest.h>

#include "platform/render/Art.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/AvatarItem.h"
#include "support/World.h"

namespace {

using engine::Image;
using engine::Vec2;

struct ItemWorld {
  testsupport::World world;
  AvatarItem* item = nullptr;
  Image* picture = nullptr;
  Image* left = nullptr;
  Image* right = nullptr;

  ItemWorld() {
    world.Build([this] {
      engine::SceneObject& o = engine::CreateObject("Item");
      o.AddComponent<engine::RectTransform>().sizeDelta = Vec2(200.0f, 100.0f);
      item = &o.AddComponent<AvatarItem>();
      picture = &engine::CreateObject("Picture", &o).AddComponent<Image>();
      left = &engine::CreateObject("Left", &o).AddComponent<Image>();
      right = &engine::CreateObject("Right", &o).AddComponent<Image>();
      // The colour channels differ from each other and between the overlays, so a setter that
      // touches more than the opacity, or the wrong overlay, is noticed.
      left->color = engine::Color(0.1f, 0.2f, 0.3f, 0.7f);
      right->color = engine::Color(0.4f, 0.5f, 0.6f, 0.7f);
      item->avatarImg.Reset(picture);
      item->alphaLeft.Reset(left);
      item->alphaRight.Reset(right);
      item->minSize = 0.5f;
      item->maxSize = 1.5f;
    });
  }
  Vec2 size() const { return item->rectTransform->sizeDelta; }
};

TEST(AvatarItem, SizeRunsFromMinToMaxAndIgnoresFactorsOutsideZeroToOne) {
  ItemWorld w;
  EXPECT_EQ(w.item->startingSize, Vec2(200.0f, 100.0f));
  struct Case {
    float multiplier;
    Vec2 expected;
  };
  // A factor of 0.5 gives a scale of 0.5 + (1.5 - 0.5) * 0.5 = 1, so 200 by 100. The order
  // matters: the two ignored factors are checked against the size that case leaves.
  const Case cases[] = {
      {0.0f, {100.0f, 50.0f}},    {1.0f, {300.0f, 150.0f}},  {0.5f, {200.0f, 100.0f}},
      {-0.01f, {200.0f, 100.0f}}, {1.01f, {200.0f, 100.0f}},  // ignored: the last size stays
  };
  for (const Case& c : cases) {
    w.item->SetSize(c.multiplier);
    EXPECT_EQ(w.size(), c.expected) << c.multiplier;
  }
}

TEST(AvatarItem, OverlaysChangeOnlyTheirOpacity) {
  ItemWorld w;
  w.item->SetLeftAlpha(0.25f);
  w.item->SetRightAlpha(1.0f);
  EXPECT_EQ(w.left->color, engine::Color(0.1f, 0.2f, 0.3f, 0.25f));
  EXPECT_EQ(w.right->color, engine::Color(0.4f, 0.5f, 0.6f, 1.0f));
  // Values outside the range are ignored, not clamped: clamping would give 1 and 0 instead of the
  // earlier 0.25 and 1.
  w.item->SetLeftAlpha(1.5f);
  w.item->SetRightAlpha(-0.5f);
  EXPECT_FLOAT_EQ(w.left->color.a, 0.25f);
  EXPECT_FLOAT_EQ(w.right->color.a, 1.0f);
  AvatarItem::SetAlpha(nullptr, 0.5f);  // a missing image is no error
}

TEST(AvatarItem, InitShowsThePictureSmallAndUnshaded) {
  ItemWorld w;
  auto sprite = engine::Art::Load("avatars/fox.svg");
  w.item->Init(sprite);
  EXPECT_EQ(w.picture->sprite, sprite);
  EXPECT_EQ(w.size(), Vec2(100.0f, 50.0f));
  EXPECT_FLOAT_EQ(w.left->color.a, 0.0f);
  EXPECT_FLOAT_EQ(w.right->color.a, 0.0f);
}

}  // namespace
