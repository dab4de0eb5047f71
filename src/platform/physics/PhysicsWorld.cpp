#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/world/WorldImpl.h"

// The world's work is spread over world/: SceneSync (bodies and the scene), BallRolling (inside
// Bullet's step), Impacts (fast spheres and ball clusters), ContactEvents and SphereCasts. This
// file holds the fixed step that strings them together, and the public face.

namespace engine {
namespace {

PhysicsWorld* current = nullptr;

// A fixed step is split at impacts at most this often; the rest of it is then stepped in one go,
// and Bullet resolves what is left.
constexpr int kMaxImpactRounds = 16;
constexpr float kMinSubstepFraction = 1e-3f;

}  // namespace

using namespace world;

PhysicsWorld::Impl::Impl() {
  world.setGravity(ToBt(Physics::gravity()));
  world.getPairCache()->setOverlapFilterCallback(&filter);
  dispatcher.setNearCallback(&world::NearCallback);
  boxSphere.m_swapped = true;
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  world.setForceUpdateAllAabbs(false);
  world.setInternalTickCallback(&Impl::PreTick, this, true);
  btContactSolverInfo& info = world.getSolverInfo();
  // Separate the position correction from the velocities always: the split steps can be very
  // short and must not turn a tiny overlap into a kick.
  info.m_splitImpulse = true;
  info.m_splitImpulsePenetrationThreshold = 1e30f;
  info.m_restitutionVelocityThreshold = 0.05f;
  gCalculateCombinedFrictionCallback = &CombinedFriction;
  gCalculateCombinedRestitutionCallback = &CombinedRestitution;
  gCalculateCombinedRollingFrictionCallback = &CombinedRollingFriction;
  gCalculateCombinedSpinningFrictionCallback = &CombinedSpinningFriction;
}

PhysicsWorld::Impl::~Impl() {
  for (auto& rec : records) Teardown(*rec);
}

void PhysicsWorld::Impl::Step(float dt) {
  if (dt <= 0.0f) return;
  stepping = true;
  SyncFromScene();
  SleepAtRest();
  touching.clear();
  touchingIndex.clear();
  // Stepped to each impact, which the world resolves itself (balls on balls, balls on fixed
  // surfaces); then the next impact is looked for with the velocities after it. A step with no
  // impact due is one Bullet step.
  const float shortest = dt * kMinSubstepFraction;
  float remaining = dt;
  int n = 0;
  for (int round = 0; remaining > 0.0f; ++round) {
    float h = remaining;
    bool impact = false;
    if (round < kMaxImpactRounds) {
      const float t = EarliestImpact(remaining, shortest);
      if (t < remaining) {
        h = t;
        impact = true;
      }
    }
    // An impact due within a shortest step is taken where the balls are: they are that close.
    if (h >= shortest || !impact) {
      SaveVelocities();
      world.stepSimulation(h, 0, h);
      ++n;
      remaining -= h;
      if (remaining < dt * 1e-6f) remaining = 0.0f;
      for (auto& rec : records)
        if (rec->dynamic()) ClampSpin(*rec);
      CollectContacts();
    }
    if (impact) StrikeDue();
  }
  lastSubsteps = n;
  SyncToScene();
  stepping = false;
  DeliverBegun();
}

// ---- Public face -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()), previous_(current) {
  current = this;
  engine_ = Engine::Current();
  if (!engine_) return;
  hook_ = engine_->AddHook(Hook::PhysicsStep, [this] { Step(Time::fixedDeltaTime); });
  // Objects made before the world existed join it now.
  std::unordered_set<SceneObject*> seen;
  for (Collider* c : engine_->FindObjectsOfType<Collider>())
    if (c->isActiveAndEnabled() && seen.insert(&c->sceneObject()).second) Rebuild(c->sceneObject());
  for (RigidBody* b : engine_->FindObjectsOfType<RigidBody>())
    if (b->isActiveAndEnabled() && seen.insert(&b->sceneObject()).second) Rebuild(b->sceneObject());
}

PhysicsWorld::PhysicsWorld(Detached) : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::Use::Use(PhysicsWorld& world) : previous_(current) { current = &world; }

PhysicsWorld::Use::~Use() { current = previous_; }

PhysicsWorld::~PhysicsWorld() {
  // A world made while an engine ran ends before that engine does (the runtime stops its services
  // first), so the engine it registered with is still there.
  BAIZE_ASSERT(!engine_ || Engine::Current() == engine_, "the physics world outlived its engine");
  if (engine_) engine_->RemoveHook(hook_);
  impl_.reset();
  if (current == this) current = previous_;
}

PhysicsWorld* PhysicsWorld::Current() { return current; }

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }

Vec3 PhysicsWorld::gravity() const { return FromBt(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(const Vec3& g) {
  impl_->world.setGravity(ToBt(g));
  for (auto& rec : impl_->records) {
    if (!rec->dynamic()) continue;
    rec->rb->setGravity(rec->body->useGravity() ? ToBt(g) : btVector3(0, 0, 0));
    rec->rb->activate(true);
  }
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                              float maxDistance, int layerMask, bool includeTriggers,
                              RaycastHit& hit) {
  return impl_->SphereCast(origin, radius, direction, maxDistance, layerMask, includeTriggers, hit);
}

void PhysicsWorld::Rebuild(SceneObject& obj) { impl_->Rebuild(obj); }

int PhysicsWorld::lastSubsteps() const { return impl_->lastSubsteps; }

}  // namespace engine
