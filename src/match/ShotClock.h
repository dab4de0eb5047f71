#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class Image;
}

// A player panel's shot timer as the match controller drives it: the controller fills the
// image and picks its colour as the time runs down. The panel that draws it sits above the
// match, so the match knows it only through this.
class ShotClock : public engine::Component {
 public:
  // The image with a fill amount from 0 to 1 and a colour; none when the panel has no ring.
  virtual engine::Image* TimerImage() const = 0;
  // The colours of the three bands, as the scene set them.
  virtual engine::Color NormalColor() const = 0;
  virtual engine::Color MediumColor() const = 0;
  virtual engine::Color LowColor() const = 0;
  // The ticking of the last seconds; starting it again while it ticks does nothing.
  virtual void StartTickSound() = 0;
  virtual void StopTickSound() = 0;
};
