/*
 * Implements steps towards a target, conversions between Euler angles, axes and quaternions, and
 * angle measures. QuatFromEuler and EulerFromQuat rely on one shared rotation order and must
 * change together. Angles are degrees at the interface and radians inside.
 */
#include "platform/core/Math.h"

namespace engine {

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  Vec3 d = target - current;
  float dist = glm::length(d);
  // Returning the target itself lands on it exactly, and the tiny-distance test keeps the next
  // line from dividing by zero.
  if (dist <= maxDelta || dist < 1e-12f) return target;
  return current + d / dist * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Quat QuatFromEuler(const Vec3& deg) {
  Quat qx = glm::angleAxis(deg.x * kDeg2Rad, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(deg.y * kDeg2Rad, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(deg.z * kDeg2Rad, Vec3(0, 0, 1));
  return qy * qx * qz;
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // Rounding noise just under a full turn reads as 0, so -0.00001 gives 0 and not about 360.
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}

Vec3 EulerFromQuat(const Quat& q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  Mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };
  float sx = Clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near x = 90 or -90 degrees, y and z turn about the same axis and only their combination is
  // known, so z is set to 0 and y takes the whole turn.
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0.0f;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, Normalize(axis));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = Normalize(forward);
  if (glm::length(f) < 1e-6f) return kIdentity;
  Vec3 r = Cross(up, f);
  // An up parallel to forward gives no right vector; when both are (0, 1, 0), the x axis gives (0,
  // 0, 1) instead.
  if (glm::length(r) < 1e-6f) r = Cross(Vec3(1, 0, 0), f);
  r = Normalize(r);
  Vec3 u = Cross(f, r);
  Mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

float Angle(const Vec3& from, const Vec3& to) {
  float d = glm::length(from) * glm::length(to);
  if (d < 1e-12f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos gives NaN.
  return std::acos(Clamp(glm::dot(from, to) / d, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  float a = Angle(from, to);
  return glm::dot(axis, glm::cross(from, to)) < 0 ? -a : a;
}

int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace engine
