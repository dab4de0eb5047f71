/*
 * Holds the layer matrix and gravity for the whole process, so both can be set with no world
 * running. A gravity change is also passed to the current world, while matrix changes raise a
 * version number that others can compare. Sphere casts go straight to the current world.
 */
#include "platform/physics/Physics.h"

#include <array>

#include "platform/core/RunState.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace engine {
namespace {

// Bit b of rows[a] is set when layers a and b collide; at first all are.
struct LayerMatrix {
  std::array<std::uint32_t, Physics::kLayerCount> rows;
  std::uint64_t version = 1;
  LayerMatrix() { rows.fill(~0u); }
};

// A local static is built on first use, so other static initialisers may call this.
LayerMatrix& Matrix() {
  static LayerMatrix m;
  return m;
}

Vec3& Gravity() {
  static Vec3 g(0.0f, -9.81f, 0.0f);
  return g;
}

const RunState::Entry reset{[] {
  Matrix() = LayerMatrix();
  Gravity() = Vec3(0.0f, -9.81f, 0.0f);
}};

bool ValidLayer(int layer) { return layer >= 0 && layer < Physics::kLayerCount; }

}  // namespace

RigidBody* RaycastHit::rigidbody() const {
  Collider* c = collider.get();
  return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
  Collider* c = collider.get();
  return c ? &c->transform() : nullptr;
}

// Both rows change, to keep the matrix symmetric: ignoring 2 and 5 clears bit 5 of row 2 and bit 2
// of row 5. An invalid layer changes nothing, the version included.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  auto& rows = Matrix().rows;
  if (ignore) {
    rows[a] &= ~(1u << b);
    rows[b] &= ~(1u << a);
  } else {
    rows[a] |= 1u << b;
    rows[b] |= 1u << a;
  }
  ++Matrix().version;
}

// An invalid layer counts as not ignored, though its collision mask is 0.
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (Matrix().rows[a] & (1u << b)) == 0;
}

void Physics::ResetLayerCollisions() {
  Matrix().rows.fill(~0u);
  ++Matrix().version;
}

std::uint32_t Physics::CollisionMaskOf(int layer) {
  return ValidLayer(layer) ? Matrix().rows[layer] : 0u;
}

std::uint64_t Physics::layerMatrixVersion() { return Matrix().version; }

Vec3 Physics::gravity() { return Gravity(); }

void Physics::SetGravity(const Vec3& g) {
  Gravity() = g;
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->SetGravity(g);
}

// Without a world this answers false and leaves `hit` as it was.
bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                         int layerMask, bool includeTriggers, RaycastHit& hit) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world &&
         world->SphereCast(origin, radius, direction, maxDistance, layerMask, includeTriggers, hit);
}

// Leaves triggers out.
bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask) {
  return SphereCast(origin, radius, direction, maxDistance, layerMask, false, hit);
}

}  // namespace engine
