#pragma once

namespace engine {

/// How the values of two touching materials make the value of the contact. When the two
/// materials ask for different modes, the later one in this list wins.
enum class PhysicsCombine { Average, Minimum, Multiply, Maximum };

/// The surface of a collider: how it slides, rolls and bounces against another.
struct PhysicsMaterial {
  float friction = 0.4f;  ///< Coulomb sliding friction
  /// Friction added between two spheres that slide slowly on each other, fading as
  /// exp(-slowFade * v) with their sliding speed v in m/s (how polished balls behave).
  float slowFriction = 0.0f;
  float slowFade = 0.0f;
  float rollingFriction = 0.0f;  ///< rolling resistance of a sphere on it, as a fraction of gravity
  float restitution = 0.0f;      ///< bounciness: share of the approach speed given back
  PhysicsCombine frictionCombine = PhysicsCombine::Average;  ///< also used for rolling friction
  PhysicsCombine bounceCombine = PhysicsCombine::Average;

  /// The value two materials give a contact (the stronger combine mode decides).
  static float Combine(float a, PhysicsCombine modeA, float b, PhysicsCombine modeB);
};

}  // namespace engine
