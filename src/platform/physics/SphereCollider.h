#pragma once
#include "platform/physics/Collider.h"

namespace engine {

/// A ball. Its world radius is `radius` times the largest of the object's world scales.
class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  /// The radius in the world, with the scale of the last build.
  float worldRadius() const;

  SurfacePoint ClosestPointAt(const Vec3& worldPoint, const ShapePose& pose) const override;
  Bounds BoundsAt(const ShapePose& pose) const override;
  float DistanceAtLeast(const Vec3& worldPoint, const ShapePose& pose) const override;

 protected:
  std::unique_ptr<BuiltShape> MakeShape(const Vec3& scale) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
