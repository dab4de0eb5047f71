#pragma once

#include "platform/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Image;
class Sprite;
}  // namespace engine
class ShotClock;

// One player's panel on the match display as the match and its players use it. The display
// sits above them, so they know the panel only through this.
class PlayerPanel : public engine::Component {
 public:
  virtual void SetNameTxt(const std::string& txt) = 0;
  virtual void SetAvatar(std::shared_ptr<engine::Sprite> avatar) = 0;
  virtual void DimUI() = 0;
  virtual void UnDimUI() = 0;
  // The panel's shot timer; none when the panel has none.
  virtual ShotClock* ShotTimer() const = 0;
  // The row of pictures of the balls still to pocket, in the row's order.
  virtual const std::vector<engine::Ref<engine::Image>>& BallImages() const = 0;
};
