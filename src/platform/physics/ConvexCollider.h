#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace engine {

/// The convex hull of a set of points given in the object's local space (before scale).
class ConvexCollider : public Collider {
 public:
  ConvexCollider();
  ~ConvexCollider() override;

  const std::vector<Vec3>& points() const { return points_; }
  void SetPoints(std::vector<Vec3> points);

  SurfacePoint ClosestPointAt(const Vec3& worldPoint, const ShapePose& pose) const override;
  Bounds BoundsAt(const ShapePose& pose) const override;
  float DistanceAtLeast(const Vec3& worldPoint, const ShapePose& pose) const override;
  float SweepAtLeast(const Vec3& worldPoint, const Vec3& motion, float reach,
                     const ShapePose& pose) const override;

 protected:
  std::unique_ptr<BuiltShape> MakeShape(const Vec3& scale) override;

 private:
  struct Plane {
    Vec3 normal;
    float offset;  // normal . x = offset on the face
  };
  void BuildHull(const Vec3& scale);

  std::vector<Vec3> points_;
  std::vector<Vec3> scaledPoints_;
  std::vector<Plane> planes_;
  std::unique_ptr<BuiltShape> query_;  // the hull, for distance queries
};

}  // namespace engine
