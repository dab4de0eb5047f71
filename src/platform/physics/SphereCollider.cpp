/*
 * Answers distance and bounds queries for a ball directly from its position and world radius, so
 * the pose's rotation plays no part.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/physics/BuiltShape.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  Changed();
}

float SphereCollider::worldRadius() const { return radius_ * MaxAbs(scale()); }

SurfacePoint SphereCollider::ClosestPointAt(const Vec3& worldPoint, const ShapePose& pose) const {
  const float r = worldRadius();
  Vec3 d = worldPoint - pose.position;
  float len = Length(d);
  // At the centre no direction is nearer than another; up is used instead of dividing by zero, and
  // the distance comes out as -r.
  Vec3 n = len > 1e-9f ? d / len : Vec3(0.0f, 1.0f, 0.0f);
  return {len - r, pose.position + n * r, n};
}

float SphereCollider::DistanceAtLeast(const Vec3& worldPoint, const ShapePose& pose) const {
  return Length(worldPoint - pose.position) - worldRadius();
}

Bounds SphereCollider::BoundsAt(const ShapePose& pose) const {
  const float r = worldRadius();
  return {pose.position, Vec3(r)};
}

std::unique_ptr<BuiltShape> SphereCollider::MakeShape(const Vec3& scale) {
  return std::make_unique<BuiltShape>(std::make_unique<btSphereShape>(radius_ * MaxAbs(scale)));
}

}  // namespace engine
