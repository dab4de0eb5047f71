// Sphere casts against the world's shapes, with the shapes where the scene has them now.
#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/world/WorldImpl.h"

namespace engine {
namespace world {

// Finds the first shape a moving sphere touches by walking the world's shapes and shortening the
// cast at each hit. Triggers, layers and a box around the swept sphere rule shapes out before
// CastTime works out a contact fraction, in closed form for spheres and through NewtonSweep for
// the rest. Outside a step, the scene is synced before the walk, since syncing can change the list
// of shapes and their poses.
bool Overlaps(const Bounds& a, const Vec3& lo, const Vec3& hi) {
  Vec3 amin = a.Min(), amax = a.Max();
  return amin.x <= hi.x && amax.x >= lo.x && amin.y <= hi.y && amax.y >= lo.y && amin.z <= hi.z &&
         amax.z >= lo.z;
}

// Solves |d + t * motion| = reach for the smaller root, the moment of entry. Starting 3 away,
// moving 4 straight at c with reach 1: a = 16, b = -24, cc = 8, disc = 64, so t = 0.5.
float SweepPointSphere(const Vec3& p0, const Vec3& motion, const Vec3& c, float reach) {
  Vec3 d = p0 - c;
  float a = Dot(motion, motion);
  float b = 2.0f * Dot(d, motion);
  float cc = Dot(d, d) - reach * reach;
  if (cc <= 0.0f) return 0.0f;
  if (a <= 0.0f || b >= 0.0f) return -1.0f;
  float disc = b * b - 4.0f * a * cc;
  if (disc < 0.0f) return -1.0f;
  float t = (-b - std::sqrt(disc)) / (2.0f * a);
  return t <= 1.0f ? std::max(t, 0.0f) : -1.0f;
}

}  // namespace world

using namespace world;

namespace {

// A cast sphere this close to a surface where it starts is touching it already.
constexpr float kStartTouch = 1e-5f;

// Fraction of `motion` at which the cast sphere touches the shape; negative when it does not,
// or when it overlaps the shape already at the start.
float CastTime(const Collider& shape, const SphereCollider* sphere, const ShapePose& pose,
               const Vec3& origin, float radius, const Vec3& motion) {
  if (sphere) {
    float reach = radius + sphere->worldRadius();
    if (Length(origin - pose.position) <= reach + kStartTouch) return -1.0f;
    return SweepPointSphere(origin, motion, pose.position, reach);
  }
  if (shape.DistanceAtLeast(origin, pose) - radius > Length(motion)) return -1.0f;
  SurfacePoint sp = shape.ClosestPointAt(origin, pose);
  if (sp.distance <= radius + kStartTouch) return -1.0f;
  return NewtonSweep(shape, pose, origin, radius, motion);
}

}  // namespace

bool PhysicsWorld::Impl::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                    float maxDistance, int layerMask, bool includeTriggers,
                                    RaycastHit& hit) {
  const Vec3 dir = Normalize(direction);
  // Written as a negated comparison so that a NaN distance is turned away too.
  if (dir == Vec3(0.0f) || !(maxDistance > 0.0f) || radius < 0.0f) return false;
  if (!stepping) SyncFromScene();
  float best = std::min(maxDistance, 1e6f);
  bool found = false;
  placed.resize(shapes.size());
  ++searchCount;
  for (size_t i = 0; i < shapes.size(); ++i) {
    const Shape& s = shapes[i];
    if (s.collider->isTrigger() && !includeTriggers) continue;
    const int layer = s.rec->obj->layer;
    // The range test comes first because shifting by a negative count is undefined.
    if (layer < 0 || layer >= Physics::kLayerCount ||
        ((static_cast<unsigned>(layerMask) >> layer) & 1u) == 0)
      continue;
    const Vec3 end = origin + dir * best;
    const Vec3 lo = glm::min(origin, end) - Vec3(radius), hi = glm::max(origin, end) + Vec3(radius);
    const PlacedShape& place = Placed(i);
    const ShapePose& pose = place.pose;
    if (!Overlaps(place.bounds, lo, hi)) continue;
    float t = CastTime(*s.collider, s.sphere, pose, origin, radius, dir * best);
    if (t < 0.0f) continue;
    // t is a fraction of the cast as already shortened, so it multiplies: 10 with t = 0.5 leaves
    // 5, then t = 0.4 leaves 2. No later hit can be farther, so hit is overwritten without
    // comparing.
    best *= t;
    found = true;
    const Vec3 centre = origin + dir * best;
    SurfacePoint sp = s.collider->ClosestPointAt(centre, pose);
    hit.point = sp.point;
    hit.normal = sp.normal;
    // How far the sphere's centre travelled, not the distance from origin to hit.point.
    hit.distance = best;
    hit.collider.Reset(s.collider);
  }
  return found;
}

}  // namespace engine
