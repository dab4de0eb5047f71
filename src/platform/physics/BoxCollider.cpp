/*
 * Answers nearest-point, distance and bounds queries for an oriented box and builds its Bullet
 * shape. Nearest points are found in the box's own axes, centred on the origin, then turned back
 * to world space.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/BuiltShape.h"

namespace engine {

void BoxCollider::SetSize(const Vec3& size) {
  size_ = size;
  Changed();
}

SurfacePoint BoxCollider::ClosestPointAt(const Vec3& worldPoint, const ShapePose& pose) const {
  const Vec3 h = halfExtents();
  const Quat inv = glm::conjugate(pose.rotation);
  const Vec3 p = inv * (worldPoint - pose.position);
  const Vec3 q = glm::clamp(p, -h, h);
  if (q != p) {  // outside: the clamped point is the nearest
    Vec3 d = p - q;
    float len = Length(d);
    return {len, pose.position + pose.rotation * q, pose.rotation * (d / len)};
  }
  // Inside: the nearest face.
  Vec3 gap = h - glm::abs(p);
  // The smallest gap wins: with h (1, 2, 3) and p (0.5, 0, 0) the gaps are 0.5, 2 and 3, giving
  // axis x and distance -0.5.
  int axis = gap.x < gap.y ? (gap.x < gap.z ? 0 : 2) : (gap.y < gap.z ? 1 : 2);
  Vec3 n(0.0f), onFace = p;
  float side = p[axis] < 0.0f ? -1.0f : 1.0f;
  n[axis] = side;
  onFace[axis] = side * h[axis];
  return {-gap[axis], pose.position + pose.rotation * onFace, pose.rotation * n};
}

float BoxCollider::DistanceAtLeast(const Vec3& worldPoint, const ShapePose& pose) const {
  return ClosestPointAt(worldPoint, pose).distance;
}

Bounds BoxCollider::BoundsAt(const ShapePose& pose) const {
  const Vec3 h = halfExtents();
  const Mat3 r = glm::mat3_cast(pose.rotation);
  Vec3 e(0.0f);
  // Each column is a box axis in the world. A cube with half-extents 1 turned 45 degrees about y
  // reaches 0.707 + 0.707 = 1.414 along x.
  for (int col = 0; col < 3; ++col) e += glm::abs(r[col]) * h[col];
  return {pose.position, e};
}

std::unique_ptr<BuiltShape> BoxCollider::MakeShape(const Vec3& scale) {
  Vec3 h = 0.5f * size_ * glm::abs(scale);
  auto box = std::make_unique<btBoxShape>(ToBt(h));
  // The box is exact; a margin would round its edges only for Bullet's narrow phase.
  box->setMargin(std::min({0.001f, h.x, h.y, h.z}));
  return std::make_unique<BuiltShape>(std::move(box));
}

}  // namespace engine
