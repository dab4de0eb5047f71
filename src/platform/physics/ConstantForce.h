#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

/// Pushes the rigid body on its object with the same force and torque every physics step.
class ConstantForce : public Component {
 public:
  Vec3 force{0.0f};          ///< newtons, world axes
  Vec3 relativeForce{0.0f};  ///< newtons, the object's axes
  Vec3 torque{0.0f};         ///< newton-metres, world axes
  Vec3 relativeTorque{0.0f};

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
