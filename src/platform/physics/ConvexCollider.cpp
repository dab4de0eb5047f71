/*
 * Turns a set of points into a convex hull and answers distance, sweep and bounds queries on it.
 * BuildHull caches the scaled points, the face planes and a hull for GJK; MakeShape runs it again
 * with the scale it gets and returns a separate hull built from the same points. The queries only
 * read that cache, so they answer for the scale of the last build.
 */
#include "platform/physics/ConvexCollider.h"

#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "platform/physics/BuiltShape.h"

#include <algorithm>
#include <limits>

namespace engine {

ConvexCollider::ConvexCollider() { BuildHull(Vec3(1.0f)); }

// Defined here, where BuiltShape.h is included: the unique_ptr needs the complete type to delete
// it.
ConvexCollider::~ConvexCollider() = default;

void ConvexCollider::SetPoints(std::vector<Vec3> points) {
  points_ = std::move(points);
  BuildHull(scale());
  Changed();
}

static std::unique_ptr<btConvexHullShape> MakeHull(const std::vector<Vec3>& points) {
  auto hull = std::make_unique<btConvexHullShape>();
  // With false, the bounding box is not worked out for each point; the one recalcLocalAabb() after
  // the loop does it.
  for (const Vec3& p : points) hull->addPoint(ToBt(p), false);
  hull->recalcLocalAabb();
  // The hull is the shape itself: no rounding margin around it.
  hull->setMargin(0.0f);
  return hull;
}

void ConvexCollider::BuildHull(const Vec3& scale) {
  scaledPoints_.clear();
  planes_.clear();
  for (const Vec3& p : points_) scaledPoints_.push_back(p * scale);
  // Fewer than four points enclose no volume. A null query_ with empty planes_ marks this case for
  // the queries, while scaledPoints_ stays filled for BoundsAt.
  if (scaledPoints_.size() < 4) {
    query_.reset();
    return;
  }
  auto hull = MakeHull(scaledPoints_);
  hull->initializePolyhedralFeatures();
  if (const btConvexPolyhedron* poly = hull->getConvexPolyhedron()) {
    for (int i = 0; i < poly->m_faces.size(); ++i) {
      const btScalar* pl = poly->m_faces[i].m_plane;
      // Bullet keeps a plane as n . x + d = 0, so the offset is -d: a face at x = 2 facing +x has
      // d = -2 and offset 2.
      planes_.push_back({Vec3(pl[0], pl[1], pl[2]), -pl[3]});
    }
  }
  query_ = std::make_unique<BuiltShape>(std::move(hull));
}

SurfacePoint ConvexCollider::ClosestPointAt(const Vec3& worldPoint, const ShapePose& pose) const {
  if (!query_)
    return {Length(worldPoint - pose.position), pose.position,
            Normalize(worldPoint - pose.position)};
  // Only position and rotation are undone, because the cached points and planes already include
  // the scale.
  const Vec3 local = glm::conjugate(pose.rotation) * (worldPoint - pose.position);
  // Inside, the nearest face decides; outside, GJK finds the nearest feature exactly.
  float best = -1e30f;
  const Plane* face = nullptr;
  for (const Plane& pl : planes_) {
    float d = Dot(pl.normal, local) - pl.offset;
    if (d > best) {
      best = d;
      face = &pl;
    }
  }
  // Inside, every plane distance is negative and the largest belongs to the nearest face. In a
  // cube of half size 1, local (0.9, 0, 0) gives best = -0.1 and a face point at x = 1.
  if (face && best <= 0.0f) {
    Vec3 onFace = local - face->normal * best;
    return {best, pose.position + pose.rotation * onFace, pose.rotation * face->normal};
  }
  // A sphere of radius zero stands for the point. The hull sits at the identity, so GJK's results
  // come out in its local axes.
  btSphereShape point(0.0f);
  btVoronoiSimplexSolver simplex;
  btGjkPairDetector gjk(&point, static_cast<const btConvexShape*>(query_->bullet.get()), &simplex,
                        nullptr);
  btGjkPairDetector::ClosestPointInput input;
  input.m_transformA = btTransform(btQuaternion::getIdentity(), ToBt(local));
  input.m_transformB = btTransform::getIdentity();
  btPointCollector out;
  gjk.getClosestPoints(input, out, nullptr);
  if (!out.m_hasResult)
    return {best, pose.position + pose.rotation * local,
            pose.rotation * (face ? face->normal : Vec3(0, 1, 0))};
  Vec3 n = FromBt(out.m_normalOnBInWorld);  // from the hull towards the point
  Vec3 onHull = FromBt(out.m_pointInWorld);
  float dist = out.m_distance;
  // Dividing by a distance near zero would give a useless direction, so at contact GJK's own
  // normal stays.
  if (dist > 1e-9f) n = (local - onHull) / dist;
  return {dist, pose.position + pose.rotation * onHull, pose.rotation * n};
}

// The farthest face plane: a point that far outside one face is at least that far from the hull.
float ConvexCollider::DistanceAtLeast(const Vec3& worldPoint, const ShapePose& pose) const {
  if (!query_ || planes_.empty()) return Collider::DistanceAtLeast(worldPoint, pose);
  const Vec3 local = glm::conjugate(pose.rotation) * (worldPoint - pose.position);
  float best = -std::numeric_limits<float>::infinity();
  // For that cube and local (4, 5, 0) the planes give 3 and 4, so the bound is 4 where the true
  // distance is 5.
  for (const Plane& pl : planes_) best = std::max(best, Dot(pl.normal, local) - pl.offset);
  return best;
}

// The point is within reach of the hull only once it is within reach of every face's plane:
// the latest of those moments comes first.
float ConvexCollider::SweepAtLeast(const Vec3& worldPoint, const Vec3& motion, float reach,
                                   const ShapePose& pose) const {
  if (!query_ || planes_.empty()) return Collider::SweepAtLeast(worldPoint, motion, reach, pose);
  const Quat inv = glm::conjugate(pose.rotation);
  const Vec3 local = inv * (worldPoint - pose.position);
  const Vec3 move = inv * motion;
  float start = 0.0f;
  for (const Plane& pl : planes_) {
    const float above = Dot(pl.normal, local) - pl.offset - reach;
    if (above <= 0.0f) continue;
    const float rate = -Dot(pl.normal, move);
    // The rate is the approach over the whole motion, so above 2 and rate 4 give 0.5 of it. This
    // test also catches motion along or away from the face, keeping the division below positive.
    if (rate <= above) return -1.0f;  // not within reach of this face's plane before the end
    start = std::max(start, above / rate);
  }
  return start;
}

Bounds ConvexCollider::BoundsAt(const ShapePose& pose) const {
  if (scaledPoints_.empty()) return {pose.position, Vec3(0.0f)};
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Vec3& p : scaledPoints_) {
    Vec3 w = pose.position + pose.rotation * p;
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

std::unique_ptr<BuiltShape> ConvexCollider::MakeShape(const Vec3& scale) {
  BuildHull(scale);
  // Too few points still yield a shape, a sphere of radius zero.
  if (scaledPoints_.size() < 4)
    return std::make_unique<BuiltShape>(std::make_unique<btSphereShape>(0.0f));
  return std::make_unique<BuiltShape>(MakeHull(scaledPoints_));
}

}  // namespace engine
