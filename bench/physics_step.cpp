// One fixed physics step of a 16-ball break, all balls moving, through our physics layer (scene
// objects, components, impacts stepped at their moment, the rolling model, contact events),
// against bare Bullet stepping the same 16 spheres on the same static table in the same run.
// Each iteration puts the balls back where they were and steps a quarter of a second; the items
// are steps, so the ratio of the two rates is the cost of our layer.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "SpreadBalls.h"
#include "match/TableBody.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/ConvexCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

using engine::Vec3;

namespace {

constexpr float kStep = 1.0f / 120.0f;
constexpr int kStepsPerIteration = 30;
constexpr float R = TableBody::BALL_RADIUS;

using bench::BallState;

// Our layer: the table and the rack as the match builds them.
struct LayerTable {
  engine::Engine engine;
  engine::PhysicsWorld physics;
  std::vector<engine::SceneObject*> balls;

  LayerTable() {
    engine::Log::SetQuiet(true);
    engine::Time::Reset();
    engine::Physics::ResetLayerCollisions();
    TableBody::ConfigureLayers();
    engine::Engine::BuildScope scope;
    TableBody::Build();
    for (int i = 0; i < 16; ++i) {
      engine::SceneObject& b = engine::CreateObject("Ball" + std::to_string(i));
      TableBody::MakeBall(b, i == 0 ? TableBody::CUE_BALL_LAYER : TableBody::OBJECT_BALL_LAYER);
      balls.push_back(&b);
    }
  }
  engine::RigidBody& Body(int i) {
    return *balls[static_cast<size_t>(i)]->GetComponent<engine::RigidBody>();
  }

  void Set(const std::vector<BallState>& s) {
    for (int i = 0; i < 16; ++i) {
      balls[static_cast<size_t>(i)]->transform().SetPosition(s[static_cast<size_t>(i)].position);
      Body(i).SetVelocity(s[static_cast<size_t>(i)].velocity);
      Body(i).SetAngularVelocity(s[static_cast<size_t>(i)].spin);
    }
  }
  std::vector<BallState> Get() {
    std::vector<BallState> s;
    for (int i = 0; i < 16; ++i)
      s.push_back({balls[static_cast<size_t>(i)]->transform().position(), Body(i).velocity(),
                   Body(i).angularVelocity()});
    return s;
  }
};

// The balls as they run a moment after a break: all sixteen spread over the table and rolling
// at 1 to 4 m/s in all directions (seeded), so balls meet each other and the cushions.
std::vector<BallState> AfterTheBreak(LayerTable& t) {
  const std::vector<BallState> s = bench::SpreadBalls();
  t.Set(s);
  t.physics.Step(kStep);
  return t.Get();
}

void BM_LayerBreakStep(benchmark::State& state) {
  LayerTable t;
  const std::vector<BallState> start = AfterTheBreak(t);
  int moving = 0;
  for (const BallState& b : start) moving += engine::Length(b.velocity) > 0.05f ? 1 : 0;
  int substeps = 0, steps = 0;
  for (auto _ : state) {
    t.Set(start);
    for (int i = 0; i < kStepsPerIteration; ++i) {
      t.physics.Step(kStep);
      substeps += t.physics.lastSubsteps();
      ++steps;
    }
  }
  state.SetItemsProcessed(state.iterations() * kStepsPerIteration);
  state.counters["moving_balls"] = moving;
  state.counters["bullet_steps_per_step"] = steps ? static_cast<double>(substeps) / steps : 0.0;
}
BENCHMARK(BM_LayerBreakStep)->Unit(benchmark::kMicrosecond);

// ---- Bare Bullet: the same shapes, the same balls, Bullet's own continuous collision ----

struct BareTable {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> balls;

  btRigidBody* Add(std::unique_ptr<btCollisionShape> shape, const Vec3& at, float mass,
                   float friction, float restitution) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape.get(), inertia);
    ci.m_friction = friction;
    ci.m_restitution = restitution;
    ci.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
    bodies.push_back(std::make_unique<btRigidBody>(ci));
    shapes.push_back(std::move(shape));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }

  BareTable() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    const float L = TableBody::PLAY_LENGTH, W = TableBody::PLAY_WIDTH;
    Add(std::make_unique<btBoxShape>(btVector3(L * 0.5f, 0.025f, W * 0.5f)), Vec3(0, -0.025f, 0), 0,
        1.0f, 0.0f);
    // The same cushions as the table builds, from the scene we already have.
    for (engine::ConvexCollider* hull : engine::FindObjectsOfType<engine::ConvexCollider>()) {
      auto shape = std::make_unique<btConvexHullShape>();
      for (const Vec3& p : hull->points()) shape->addPoint(btVector3(p.x, p.y, p.z), false);
      shape->recalcLocalAabb();
      shape->setMargin(0.0f);
      Add(std::move(shape), Vec3(0.0f), 0, 0.7f, 0.78f);
    }
    for (int i = 0; i < 16; ++i) {
      btRigidBody* b =
          Add(std::make_unique<btSphereShape>(R), Vec3(0, R, 0), TableBody::BALL_MASS, 0.3f, 0.98f);
      b->setRollingFriction(0.0005f);
      b->setCcdMotionThreshold(R);
      b->setCcdSweptSphereRadius(R * 0.9f);
      b->setActivationState(DISABLE_DEACTIVATION);
      balls.push_back(b);
    }
  }

  void Set(const std::vector<BallState>& s) {
    for (size_t i = 0; i < 16; ++i) {
      btTransform t(btQuaternion::getIdentity(),
                    btVector3(s[i].position.x, s[i].position.y, s[i].position.z));
      balls[i]->setWorldTransform(t);
      balls[i]->setInterpolationWorldTransform(t);
      balls[i]->setLinearVelocity(btVector3(s[i].velocity.x, s[i].velocity.y, s[i].velocity.z));
      balls[i]->setAngularVelocity(btVector3(s[i].spin.x, s[i].spin.y, s[i].spin.z));
    }
  }
};

void BM_BareBulletBreakStep(benchmark::State& state) {
  LayerTable layer;  // for the break position and the cushion shapes
  const std::vector<BallState> start = AfterTheBreak(layer);
  BareTable t;
  for (auto _ : state) {
    t.Set(start);
    for (int i = 0; i < kStepsPerIteration; ++i) t.world.stepSimulation(kStep, 0, kStep);
  }
  state.SetItemsProcessed(state.iterations() * kStepsPerIteration);
}
BENCHMARK(BM_BareBulletBreakStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
