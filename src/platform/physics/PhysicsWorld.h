#pragma once
#include <memory>

#include "platform/core/Math.h"

namespace engine {

class Engine;
class SceneObject;
struct RaycastHit;

/// The physics of the running scene on Bullet. It is the engine's fixed-step service: each fixed
/// step copies moved transforms into the bodies, steps Bullet, copies the bodies back, then
/// delivers the contact events of the step to the components of the objects involved.
class PhysicsWorld {
 public:
  /// Becomes the current world and registers with the running engine, if there is one.
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld* Current();

  /// A world of its own beside the running one, which the engine never steps and which never
  /// becomes current by itself: a copy of a table to try shots on, out of the scene's sight.
  struct Detached {};
  explicit PhysicsWorld(Detached);

  /// While it lives, `world` is the current world: objects made or changed then join it, not the
  /// running one. Scopes end in the reverse order of their start.
  class Use {
   public:
    explicit Use(PhysicsWorld& world);
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    PhysicsWorld* previous_;
  };

  /// One fixed step of `dt` seconds, its contact events included.
  void Step(float dt);

  Vec3 gravity() const;
  void SetGravity(const Vec3& g);

  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                  int layerMask, bool includeTriggers, RaycastHit& hit);

  /// Makes the bodies of `obj` again from its live colliders, rigid body and constant force.
  void Rebuild(SceneObject& obj);

  /// How many Bullet steps the last fixed step took (more than one when it was split at impacts).
  int lastSubsteps() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  Engine* engine_ = nullptr;
  int hook_ = 0;
  PhysicsWorld* previous_ = nullptr;
};

}  // namespace engine
