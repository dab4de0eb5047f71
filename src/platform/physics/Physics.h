#pragma once
// The physics settings and queries game code uses: layers and which of them collide, gravity,
// and sphere casts against the running world.
#include <cstdint>
#include <limits>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {

class Collider;
class RigidBody;
class Transform;

/// The first thing a cast touches.
struct RaycastHit {
  Vec3 point{0.0f};       ///< the contact point on the surface that was hit
  Vec3 normal{0.0f};      ///< from the hit surface towards the centre of the cast sphere at contact
  float distance = 0.0f;  ///< how far the sphere travelled before it touched
  Ref<Collider> collider;

  RigidBody* rigidbody() const;
  Transform* transform() const;
};

class Physics {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kAllLayers = ~0;
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// Objects on layers `a` and `b` pass through each other (or collide again).
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  /// Every layer collides with every layer again.
  static void ResetLayerCollisions();
  /// The layers, as bits, that objects on `layer` collide with.
  static std::uint32_t CollisionMaskOf(int layer);
  /// Changes whenever the matrix changes.
  static std::uint64_t layerMatrixVersion();

  /// Gravity of the running world; the standard 9.81 m/s^2 downwards unless set.
  static Vec3 gravity();
  static void SetGravity(const Vec3& g);

  /// Sweeps a sphere from `origin` along `direction` up to `maxDistance` and reports the first
  /// collider on a layer of `layerMask` that it would touch. Colliders the sphere already
  /// overlaps where it starts, and surfaces it only slides along, are not reported; triggers only
  /// when `includeTriggers`.
  static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                         int layerMask, bool includeTriggers, RaycastHit& hit);
  static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
};

}  // namespace engine
