#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace engine {

/// One impact among balls that touch, or all but touch, taken as a whole. The balls press on each
/// other through their compliant contacts and let go again, as real balls do in the quarter of a
/// millisecond an impact lasts, so a blow passes through a cluster (a rack) along every contact at
/// once instead of from one pair to the next.
///
/// A contact is Hertz's (its force grows with the squeeze to the power 1.5, as between elastic
/// spheres) and unloads along a stiffer curve that gives back the square of its restitution in
/// energy, so a lone pair parts at exactly its restitution at any speed. It slides with Coulomb
/// friction that depends on how fast the surfaces slide when they first press, as measured
/// between pool balls: mu(v) = friction + slowFriction * exp(-slowFade * v). That friction is what
/// throws a struck ball off the line of centres.
class BallImpact {
 public:
  /// How long a lone pair of balls meeting at 1 m/s stays in contact, in seconds: about what
  /// phenolic pool balls do (a harder blow is shorter, as the fifth root of the speed).
  static constexpr float kContactTime = 3e-4f;

  struct Ball {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    Vec3 spin{0.0f};
    float radius = 0.0f;
    float inverseMass = 0.0f;
    float inverseInertia = 0.0f;  ///< of a sphere: the same about every axis
  };

  /// Two balls in contact from the start: they press on each other once they come closer than
  /// they are now.
  struct Contact {
    int a = 0, b = 0;
    float restitution = 0.0f;
    float friction = 0.0f;      ///< at fast sliding
    float slowFriction = 0.0f;  ///< added at slow sliding, fading as exp(-slowFade * v)
    float slowFade = 0.0f;      ///< s/m
    float impulse = 0.0f;       ///< out: the normal impulse it carried
    float firstPress = -1.0f;   ///< out: when it first pressed, from the start; negative if never
  };

  std::vector<Ball> balls;
  std::vector<Contact> contacts;

  /// Runs the impact until no contact presses any more: the balls' velocities and spins are then
  /// those after it, their positions where it left them. Answers the time it took.
  float Resolve();

 private:
  struct Spring {
    Vec3 apart;  // from a to b at the start
    float rest, stiffness, restitution, peak;
    float friction;  // fixed when the contact first presses, from the slide then; negative before
    // The squeeze left when the unloading curve has let go.
    float Unloaded() const { return peak * (1.0f - restitution * restitution); }
  };
  bool Step(float dt, float now);

  // Kept between impacts so that resolving one allocates nothing once the world has run a while.
  std::vector<Vec3> moved_, dv_, dw_;
  std::vector<Spring> springs_;
};

}  // namespace engine
