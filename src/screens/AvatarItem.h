#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

// One avatar of the profile editor's carousel: it grows as it nears the centre, and an overlay
// on the side that faces away from the centre shades it.
class AvatarItem : public engine::Component {
 public:
  engine::Ref<engine::Image> avatarImg;
  engine::Ref<engine::Image> alphaRight;
  engine::Ref<engine::Image> alphaLeft;
  float minSize = 1.0f;  // size factor far from the centre
  float maxSize = 1.0f;  // size factor at the centre
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Vec2 startingSize{0.0f};

  void OnCreate() override;

  void Init(std::shared_ptr<engine::Sprite> image);
  void SetImage(std::shared_ptr<engine::Sprite> picture);
  // 0: `minSize`, 1: `maxSize`; anything outside 0..1 is ignored.
  void SetSize(float multiplier);
  void SetRightAlpha(float alpha);
  void SetLeftAlpha(float alpha);
  // The opacity of `image`, its colour kept; anything outside 0..1 is ignored.
  static void SetAlpha(engine::Image* image, float alpha);
};
