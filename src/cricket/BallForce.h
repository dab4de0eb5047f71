#pragma once
#include <string>

#include "platform/core/Math.h"

namespace cricket {

class Ball1;

/// A flight of the ball: where it starts, how fast it leaves and the steady push on it.
class BallForce {
 public:
  virtual ~BallForce() = default;

  std::string name;  ///< the designer's label
  engine::Vec3 ballOrigin{0.0f};
  engine::Vec3 ballVelocity{0.0f};  ///< scene units per second
  engine::Vec3 ballForce{0.0f};     ///< newtons, for the whole flight, on top of gravity

  /// Puts the ball at `ballOrigin` and sends it off.
  virtual void Execute(Ball1& ball);
  /// Sends the ball off from where it is: its velocity and its constant force.
  virtual void ExecuteForceOnly(Ball1& ball);
};

}  // namespace cricket
