#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class btRigidBody;

namespace engine {

enum class ForceMode {
  Force,          ///< newtons, over the next physics step
  Acceleration,   ///< m/s^2, over the next physics step, whatever the mass
  Impulse,        ///< newton-seconds, at once
  VelocityChange  ///< m/s, at once, whatever the mass
};

enum class CollisionDetection {
  Discrete,   ///< contacts found where the body is at the end of each step
  Continuous  ///< spheres: each impact found at the moment it happens, so none is missed or taken
              ///< late
};

/// Makes its object a body that physics moves: gravity, contacts, forces, velocities. Its shape is
/// the object's non-trigger colliders.
class RigidBody : public Component {
 public:
  float mass() const { return mass_; }
  void SetMass(float mass);
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;
  /// Radians per second, world axes; limited to maxAngularVelocity.
  void SetAngularVelocity(const Vec3& w);
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  /// A kinematic body is moved only by its transform; nothing pushes it.
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool on);

  /// Stops the body and lets it rest until something touches or moves it.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float w);
  /// Linear and angular damping, per second.
  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  /// Below this speed (m/s) for a while the body falls asleep on its own.
  float sleepThreshold() const { return sleepThreshold_; }
  void SetSleepThreshold(float v);
  CollisionDetection collisionDetection() const { return detection_; }
  void SetCollisionDetection(CollisionDetection mode);

  /// The body's centre in the world, as physics has it.
  Vec3 position() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void Changed();

  btRigidBody* body_ = nullptr;  // owned by the world while the body is live
  float mass_ = 1.0f;
  Vec3 velocity_{0.0f};  // kept while the body has no Bullet body
  Vec3 angularVelocity_{0.0f};
  Vec3 force_{0.0f};  // forces and torques for the next step
  Vec3 torque_{0.0f};
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool asleep_ = false;
  float maxAngularVelocity_ = 50.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float sleepThreshold_ = 0.005f;
  CollisionDetection detection_ = CollisionDetection::Discrete;
};

}  // namespace engine
