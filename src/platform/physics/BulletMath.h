/*
 * Converts component by component, minding that the two libraries order quaternions differently.
 */
#pragma once
// Conversions between the game's vectors and Bullet's (physics sources only).
#include <btBulletDynamicsCommon.h>

#include "platform/core/Math.h"

namespace engine {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
// Quat's constructor takes w first, Bullet's takes it last.
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }
// The largest component by size, sign dropped: (-3, 1, 2) gives 3.
inline float MaxAbs(const Vec3& v) {
  return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

}  // namespace engine
