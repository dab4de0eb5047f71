#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsMaterial.h"

namespace engine {

struct BuiltShape;  // the physics library's own

class RigidBody;

/// Where a collider's shape sits in the world: the centre of the shape and its rotation.
struct ShapePose {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// The point of a shape's surface nearest to a point in the world.
struct SurfacePoint {
  float distance = 0.0f;          ///< signed: negative when the point is inside the shape
  Vec3 point{0.0f};               ///< on the surface
  Vec3 normal{0.0f, 1.0f, 0.0f};  ///< outward, unit
};

/// The base of the shapes that take part in physics. A collider on an object with a rigid body
/// moves with it; one without is static (it follows its transform if game code moves it).
/// A trigger reports overlaps and pushes nothing.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  const PhysicsMaterial& material() const { return material_; }
  void SetMaterial(const PhysicsMaterial& material);
  /// Offset of the shape from the object's origin, in the object's local space.
  Vec3 center() const { return center_; }
  void SetCenter(const Vec3& center);

  /// The axis-aligned world box around the shape.
  Bounds bounds() const;
  /// The enabled rigid body on this object, if any.
  RigidBody* attachedRigidbody() const;
  /// The surface point nearest to `worldPoint`, with the shape where its transform puts it.
  SurfacePoint ClosestPoint(const Vec3& worldPoint) const;

  /// Shape queries at a given pose, with the scale taken when the shape was last built.
  virtual SurfacePoint ClosestPointAt(const Vec3& worldPoint, const ShapePose& pose) const = 0;
  virtual Bounds BoundsAt(const ShapePose& pose) const = 0;
  /// A quick bound of the distance from `worldPoint` to the shape: never more than the true
  /// distance (negative or -infinity when the shape cannot tell cheaply).
  virtual float DistanceAtLeast(const Vec3& worldPoint, const ShapePose& pose) const;
  /// For a point moving from `worldPoint` by `motion`: a fraction of the motion before which it
  /// cannot come within `reach` of the shape (0 when the shape cannot tell cheaply), or a
  /// negative number when it cannot within the whole motion.
  virtual float SweepAtLeast(const Vec3& worldPoint, const Vec3& motion, float reach,
                             const ShapePose& pose) const;

  /// Unique for the life of the process (pointers can be reused, ids are not).
  std::uint64_t id() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Builds the shape the world steps with, for the given world scale.
  virtual std::unique_ptr<BuiltShape> MakeShape(const Vec3& scale) = 0;
  /// Tells the world to rebuild this object's physics (after a change of shape or flags).
  void Changed();
  Vec3 scale() const { return scale_; }

 private:
  friend class PhysicsWorld;
  void BuildShape(const Vec3& scale);
  ShapePose PoseFrom(const Vec3& objectPosition, const Quat& objectRotation) const;

  bool isTrigger_ = false;
  PhysicsMaterial material_;
  Vec3 center_{0.0f};
  Vec3 scale_{1.0f};
  std::unique_ptr<BuiltShape> shape_;
  std::uint64_t id_;
};

}  // namespace engine
