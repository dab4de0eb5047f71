/*
 * Keeps the settings and motion of one physics object and passes them on to its Bullet body while
 * there is one. Without a body, or while kinematic, velocities are read from the stored fields
 * instead. Enabling, disabling and switching kinematic go through the world's Rebuild, while mass,
 * gravity and damping are changed in place on the live body. Forces and torques gather here until
 * the world's pre-tick callback applies them, whereas impulses change the velocity at once.
 */
#include "platform/physics/RigidBody.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

void RigidBody::Changed() {
  if (!isActiveAndEnabled()) return;
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Rebuild(sceneObject());
}

void RigidBody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Rebuild(sceneObject());
}

// Calls Rebuild directly, because Changed() returns early for a component that is not active and
// enabled.
void RigidBody::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Rebuild(sceneObject());
}

// The floor keeps the mass above zero: Bullet takes a zero mass as immovable, and AddForce divides
// by it.
void RigidBody::SetMass(float mass) {
  mass_ = std::max(mass, 1e-6f);
  if (!body_ || isKinematic_) return;
  // Stays in use for shapes that Bullet treats as static only, such as planes and triangle meshes,
  // which cannot work out an inertia.
  btVector3 inertia(mass_, mass_, mass_);
  if (!body_->getCollisionShape()->isNonMoving())
    body_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
  body_->setMassProps(mass_, inertia);
  // setMassProps sets the local inverse inertia; AddTorque reads the world-space one, which is
  // refreshed here.
  body_->updateInertiaTensor();
}

Vec3 RigidBody::velocity() const {
  return body_ && !isKinematic_ ? FromBt(body_->getLinearVelocity()) : velocity_;
}

void RigidBody::SetVelocity(const Vec3& v) {
  velocity_ = v;
  if (!body_ || isKinematic_) return;
  body_->setLinearVelocity(ToBt(v));
  if (v != Vec3(0.0f)) WakeUp();
}

Vec3 RigidBody::angularVelocity() const {
  return body_ && !isKinematic_ ? FromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(const Vec3& w) {
  float len = Length(w);
  // Scaling keeps the axis: with a limit of 50, a spin of length 100 is halved.
  Vec3 limited = len > maxAngularVelocity_ ? w * (maxAngularVelocity_ / len) : w;
  angularVelocity_ = limited;
  if (!body_ || isKinematic_) return;
  body_->setAngularVelocity(ToBt(limited));
  if (limited != Vec3(0.0f)) WakeUp();
}

// With a mass of 2, an acceleration of 3 is stored as a force of 6, while an impulse of 10 adds 5
// m/s immediately.
void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      force_ += force;
      break;
    case ForceMode::Acceleration:
      force_ += force * mass_;
      break;
    case ForceMode::Impulse:
      SetVelocity(velocity() + force / mass_);
      return;
    case ForceMode::VelocityChange:
      SetVelocity(velocity() + force);
      return;
  }
  // The pre-tick skips inactive bodies, so a sleeping one would not feel the stored force.
  WakeUp();
}

void RigidBody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (isKinematic_) return;
  // Without a body yet, a unit inertia stands in for the shape's.
  auto inertiaTimes = [&](const Vec3& alpha) {
    if (!body_) return alpha * mass_;
    btMatrix3x3 inv = body_->getInvInertiaTensorWorld();
    return FromBt(inv.inverse() * ToBt(alpha));
  };
  auto inverseInertiaTimes = [&](const Vec3& l) {
    if (!body_) return l / mass_;
    return FromBt(body_->getInvInertiaTensorWorld() * ToBt(l));
  };
  switch (mode) {
    case ForceMode::Force:
      torque_ += torque;
      break;
    case ForceMode::Acceleration:
      torque_ += inertiaTimes(torque);
      break;
    case ForceMode::Impulse:
      SetAngularVelocity(angularVelocity() + inverseInertiaTimes(torque));
      return;
    case ForceMode::VelocityChange:
      SetAngularVelocity(angularVelocity() + torque);
      return;
  }
  WakeUp();
}

void RigidBody::SetUseGravity(bool on) {
  useGravity_ = on;
  if (!body_) return;
  if (on) {
    body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    if (PhysicsWorld* world = PhysicsWorld::Current()) body_->setGravity(ToBt(world->gravity()));
  } else {
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
  WakeUp();
}

void RigidBody::SetKinematic(bool on) {
  if (isKinematic_ == on) return;
  // Read before the flag flips, since velocity() and angularVelocity() turn to the stored fields
  // once the body is kinematic.
  if (body_ && !isKinematic_) {
    velocity_ = FromBt(body_->getLinearVelocity());
    angularVelocity_ = FromBt(body_->getAngularVelocity());
  }
  isKinematic_ = on;
  Changed();
}

void RigidBody::Sleep() {
  velocity_ = Vec3(0.0f);
  angularVelocity_ = Vec3(0.0f);
  asleep_ = true;
  if (!body_) return;
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
  asleep_ = false;
  if (body_) body_->activate(true);
}

bool RigidBody::IsSleeping() const {
  return body_ ? body_->getActivationState() == ISLAND_SLEEPING : asleep_;
}

void RigidBody::SetMaxAngularVelocity(float w) {
  maxAngularVelocity_ = std::max(w, 0.0f);
  // Sends the current spin through the limit again, so lowering it from 50 to 10 cuts a spin of 30
  // at once.
  SetAngularVelocity(angularVelocity());
}

void RigidBody::SetDrag(float d) {
  drag_ = std::max(d, 0.0f);
  // Bullet scales velocity by (1 - damping)^dt, so this form gives a decay of exp(-drag * dt)
  // whatever the step length. Both values go in together because setDamping replaces the pair.
  if (body_) body_->setDamping(1.0f - std::exp(-drag_), 1.0f - std::exp(-angularDrag_));
}

void RigidBody::SetAngularDrag(float d) {
  angularDrag_ = std::max(d, 0.0f);
  if (body_) body_->setDamping(1.0f - std::exp(-drag_), 1.0f - std::exp(-angularDrag_));
}

void RigidBody::SetSleepThreshold(float v) {
  sleepThreshold_ = std::max(v, 0.0f);
  // The second value is the angular threshold in rad/s: 0.005 m/s goes with 0.02 rad/s.
  if (body_) body_->setSleepingThresholds(sleepThreshold_, sleepThreshold_ * 4.0f);
}

void RigidBody::SetCollisionDetection(CollisionDetection mode) { detection_ = mode; }

Vec3 RigidBody::position() const {
  return body_ ? FromBt(body_->getWorldTransform().getOrigin()) : transform().position();
}

}  // namespace engine
