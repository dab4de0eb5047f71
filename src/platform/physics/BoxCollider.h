#pragma once
#include "platform/physics/Collider.h"

namespace engine {

/// A box of `size` (full lengths along the object's local axes, before scale).
class BoxCollider : public Collider {
 public:
  Vec3 size() const { return size_; }
  void SetSize(const Vec3& size);
  /// Half the box's world lengths along its own axes.
  Vec3 halfExtents() const { return 0.5f * size_ * glm::abs(scale()); }

  SurfacePoint ClosestPointAt(const Vec3& worldPoint, const ShapePose& pose) const override;
  Bounds BoundsAt(const ShapePose& pose) const override;
  float DistanceAtLeast(const Vec3& worldPoint, const ShapePose& pose) const override;

 protected:
  std::unique_ptr<BuiltShape> MakeShape(const Vec3& scale) override;

 private:
  Vec3 size_{1.0f};
};

}  // namespace engine
