#pragma once

#include "platform/core/Component.h"

#include <memory>
#include <vector>

namespace engine {
class Image;
class Sprite;
}  // namespace engine

// A stat bar: a row of point pictures, the first few filled.
class Meter : public engine::Component {
 public:
  // Set in the scene, left to right.
  std::vector<engine::Ref<engine::Image>> pointImages;
  std::shared_ptr<engine::Sprite> pointSpriteEmpty;
  std::shared_ptr<engine::Sprite> pointSpriteFilled;

  // Fills round(amount x points) points, a half going to the even neighbour.
  void SetFillAmount(float amount);
  // How many points a fill amount lights on a bar of `points` points.
  static int FilledPoints(float amount, int points);
};
