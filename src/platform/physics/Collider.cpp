/*
 * Holds the state common to collider shapes and keeps the physics world in step with it. The
 * setters store a value and go through Changed, which asks the world to rebuild the whole object.
 * BuildShape records the scale that later queries use through PoseFrom.
 */
#include "platform/physics/Collider.h"

#include <limits>

#include <atomic>

#include "platform/core/SceneObject.h"
#include "platform/physics/BuiltShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace engine {

// Minus infinity is below any distance, so this bound never rules out a shape that lacks an
// override.
float Collider::DistanceAtLeast(const Vec3&, const ShapePose&) const {
  return -std::numeric_limits<float>::infinity();
}

float Collider::SweepAtLeast(const Vec3&, const Vec3&, float, const ShapePose&) const {
  return 0.0f;
}
namespace {
std::atomic<std::uint64_t> nextColliderId{1};
}

Collider::Collider() : id_(nextColliderId++) {}

Collider::~Collider() = default;

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  Changed();
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
  material_ = material;
  Changed();
}

void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  Changed();
}

RigidBody* Collider::attachedRigidbody() const {
  RigidBody* body = GetComponent<RigidBody>();
  return body && body->isActiveAndEnabled() ? body : nullptr;
}

ShapePose Collider::PoseFrom(const Vec3& objectPosition, const Quat& objectRotation) const {
  // Scaled, then rotated: centre (1, 0, 0) at scale 2, turned 90 degrees about y, gives the offset
  // (0, 0, -2).
  return {objectPosition + objectRotation * (center_ * scale_), objectRotation};
}

Bounds Collider::bounds() const {
  const Transform& t = transform();
  return BoundsAt(PoseFrom(t.position(), t.rotation()));
}

SurfacePoint Collider::ClosestPoint(const Vec3& worldPoint) const {
  const Transform& t = transform();
  return ClosestPointAt(worldPoint, PoseFrom(t.position(), t.rotation()));
}

void Collider::BuildShape(const Vec3& scale) {
  scale_ = scale;
  shape_ = MakeShape(scale);
}

void Collider::Changed() {
  // An inactive collider only keeps the new value; OnEnable asks for the rebuild later.
  if (!isActiveAndEnabled()) return;
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Rebuild(sceneObject());
}

void Collider::OnEnable() {
  // Read here as well as in BuildShape, so queries have the current scale even when no world
  // exists.
  scale_ = transform().lossyScale();
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Rebuild(sceneObject());
}

void Collider::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Rebuild(sceneObject());
}

}  // namespace engine
