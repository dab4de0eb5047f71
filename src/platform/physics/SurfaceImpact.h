#pragma once

#include "platform/core/Math.h"
#include "platform/physics/BallImpact.h"

namespace engine {

/// A ball striking a fixed surface (a cushion's nose, a jaw, a rail) while the surface it stands
/// on (the cloth) holds it up. The two contacts act together through the impact: the struck
/// surface pushes along its normal and rubs the ball's surface with Coulomb friction, and where
/// that normal points down into the cloth (a cushion's nose stands above the ball's centre) the
/// cloth pushes back and rubs too. So the ball's spin changes how it rebounds: side spin that
/// runs along the cushion widens the rebound and reverse side narrows it, and a rolling ball
/// leaves with spin that bends its path once it is off the cushion.
///
/// The impact is followed in small slices of the normal impulse, compression until the ball no
/// longer closes on the surface and restitution after it, Poisson's way: the restitution phase
/// gives back `restitution` times the impulse of compression.
class SurfaceImpact {
 public:
  /// The ball as a ball-on-ball impact knows it; its position plays no part here.
  using Ball = BallImpact::Ball;
  struct Contact {
    Vec3 normal{0.0f, 1.0f, 0.0f};  ///< unit, from the surface towards the ball's centre
    float restitution = 0.0f;
    float friction = 0.0f;
  };

  /// The ball after striking `hit`, held up by `support` when there is one (its restitution is
  /// ignored: the cloth takes the push without a bounce, and only the push the impact adds, not a
  /// fall already under way). A ball not closing on `hit` is unchanged.
  static Ball Resolve(Ball ball, const Contact& hit, const Contact* support);
};

}  // namespace engine
