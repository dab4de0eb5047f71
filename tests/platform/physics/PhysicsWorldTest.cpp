#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/ConvexCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

// 120 steps make one simulated second, which is how the step counts below turn into times.
constexpr float kStep = 1.0f / 120.0f;

// Writes down every contact event its object receives.
class Recorder : public Component {
 public:
  // Holds copies of the name and vectors, so a test can read them long after the callback's
  // Collision has gone.
  struct Hit {
    std::string other;
    Vec3 point, normal, relativeVelocity;
  };
  std::vector<Hit> collisions;
  std::vector<std::string> triggers;
  void OnCollisionEnter(const Collision& c) override {
    collisions.push_back({c.sceneObject().name, c.point, c.normal, c.relativeVelocity});
  }
  void OnTriggerEnter(Collider& other) override { triggers.push_back(other.sceneObject().name); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Physics::ResetLayerCollisions();
    Physics::SetGravity(Vec3(0.0f, -9.81f, 0.0f));
  }
  // Layer rules are static and would otherwise outlive the test that changed them.
  void TearDown() override { Physics::ResetLayerCollisions(); }

  void StepPhysics(int steps) {
    for (int i = 0; i < steps; ++i) physics.Step(kStep);
  }

  // The body keeps its default mass and gravity; tests that need other values change them on the
  // returned object.
  SceneObject& Ball(const std::string& name, const Vec3& at, float radius = 0.1f) {
    SceneObject& o = CreateObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<SphereCollider>().SetRadius(radius);
    o.AddComponent<RigidBody>();
    o.AddComponent<Recorder>();
    return o;
  }

  // Has a collider but no RigidBody, so it stays where it is put and acts as fixed scenery.
  SceneObject& Box(const std::string& name, const Vec3& at, const Vec3& size) {
    SceneObject& o = CreateObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider>().SetSize(size);
    o.AddComponent<Recorder>();
    return o;
  }

  // The box is 1 high and centred at -0.5, which puts its top at y = 0. A resting ball of radius
  // 0.1 therefore has its centre at y = 0.1.
  SceneObject& Floor() { return Box("floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 20.0f)); }

  Engine engine;
  PhysicsWorld physics;
};

TEST_F(PhysicsTest, ContactEntersOncePerTouchOnBothObjects) {
  SceneObject& floor = Floor();
  SceneObject& ball = Ball("ball", Vec3(0.0f, 0.5f, 0.0f));
  // The 0.4 m drop takes about 0.29 s, or some 34 steps. The ball then lies on the floor for most
  // of the 240, and that long rest must not add further enter events.
  StepPhysics(240);  // falls, lands, rests

  // References to the live lists, so the same names show the new counts after the second drop.
  auto& onBall = ball.GetComponent<Recorder>()->collisions;
  auto& onFloor = floor.GetComponent<Recorder>()->collisions;
  ASSERT_EQ(onBall.size(), 1u);
  ASSERT_EQ(onFloor.size(), 1u);
  EXPECT_EQ(onBall[0].other, "floor");
  EXPECT_EQ(onFloor[0].other, "ball");
  EXPECT_NEAR(onBall[0].normal.y, 1.0f, 1e-3f);  // from the floor towards the ball
  EXPECT_NEAR(onFloor[0].normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(onBall[0].point.y, 0.0f, 0.015f);    // a discrete body lands a little deep
  EXPECT_LT(onBall[0].relativeVelocity.y, -2.0f);  // it came down at about 3 m/s
  EXPECT_NEAR(ball.transform().position().y, 0.1f, 2e-3f);

  // Lifted clear and dropped again: a second touch.
  ball.transform().SetPosition(Vec3(0.0f, 0.3f, 0.0f));
  StepPhysics(240);
  EXPECT_EQ(onBall.size(), 2u);
  EXPECT_EQ(onFloor.size(), 2u);
}

TEST_F(PhysicsTest, TriggerEntersOnceAndPushesNothing) {
  SceneObject& zone = Box("zone", Vec3(0.0f, 1.0f, 0.0f), Vec3(1.0f, 0.5f, 1.0f));
  zone.GetComponent<BoxCollider>()->SetTrigger(true);
  SceneObject& ball = Ball("ball", Vec3(0.0f, 2.0f, 0.0f));
  // 90 steps are 0.75 s, a free fall of about 2.76 m. The ball starts at y = 2 and the zone spans
  // 0.75 to 1.25, so it passes right through and ends near -0.76.
  StepPhysics(90);

  EXPECT_EQ(ball.GetComponent<Recorder>()->triggers, std::vector<std::string>{"zone"});
  EXPECT_EQ(zone.GetComponent<Recorder>()->triggers, std::vector<std::string>{"ball"});
  EXPECT_TRUE(ball.GetComponent<Recorder>()->collisions.empty());
  EXPECT_LT(ball.transform().position().y, 0.0f);  // fell straight through
  // This is the full free-fall speed, about 7.36 m/s, so the trigger did not slow the ball at all.
  EXPECT_NEAR(ball.GetComponent<RigidBody>()->velocity().y, -9.81f * 90 * kStep, 0.05f);
}

TEST_F(PhysicsTest, IgnoredLayersPassThroughAndCastsFollowTheirMask) {
  SceneObject& floor = Floor();
  floor.layer = 9;
  SceneObject& ball = Ball("ball", Vec3(0.0f, 0.5f, 0.0f));
  ball.layer = 8;
  Physics::IgnoreLayerCollision(8, 9);
  // Asked with the layers swapped, because the rule belongs to the pair and not to an order.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  StepPhysics(60);
  EXPECT_LT(ball.transform().position().y, 0.0f);
  EXPECT_TRUE(ball.GetComponent<Recorder>()->collisions.empty());

  // Collide again: the next ball lands.
  Physics::IgnoreLayerCollision(8, 9, false);
  SceneObject& second = Ball("second", Vec3(2.0f, 0.5f, 0.0f));
  second.layer = 8;
  StepPhysics(120);
  EXPECT_NEAR(second.transform().position().y, 0.1f, 2e-3f);

  // A ball moved to an ignored layer while resting drops through.
  Physics::IgnoreLayerCollision(0, 9);
  // The layer changes on a ball already in contact with the floor, so the rule has to be looked at
  // again for existing contacts and not just for new ones.
  second.layer = 0;
  StepPhysics(30);
  EXPECT_LT(second.transform().position().y, 0.0f);

  RaycastHit hit;
  const Vec3 above(5.0f, 1.0f, 0.0f), down(0.0f, -1.0f, 0.0f);
  // The floor lies straight below but is on layer 9, and a mask with only bit 8 set leaves it out.
  EXPECT_FALSE(Physics::SphereCast(above, 0.05f, down, 10.0f, 1 << 8, false, hit));
  ASSERT_TRUE(Physics::SphereCast(above, 0.05f, down, 10.0f, 1 << 9, false, hit));
  EXPECT_EQ(hit.collider->sceneObject().name, "floor");
  // The cast starts 1 above the floor and the sphere touches when its centre is 0.05 up, so it
  // travels 0.95.
  EXPECT_NEAR(hit.distance, 0.95f, 1e-4f);
}

TEST_F(PhysicsTest, SphereCastReportsTheFirstContactBeyondStartOverlaps) {
  SceneObject& from = Ball("from", Vec3(0.0f, 1.0f, 0.0f), 0.1f);
  SceneObject& to = Ball("to", Vec3(1.0f, 1.0f, 0.05f), 0.1f);
  from.GetComponent<RigidBody>()->SetUseGravity(false);
  to.GetComponent<RigidBody>()->SetUseGravity(false);
  RaycastHit hit;
  // Starts inside "from": that one is skipped, "to" is the first thing along the way.
  ASSERT_TRUE(Physics::SphereCast(Vec3(0.0f, 1.0f, 0.0f), 0.1f, Vec3(1.0f, 0.0f, 0.0f), hit));
  EXPECT_EQ(hit.collider->sceneObject().name, "to");
  // The centres touch at 0.2 apart, the sum of the radii, and the path misses the target's centre
  // by 0.05 sideways. The remaining leg is sqrt(0.04 - 0.0025), about 0.194, so contact comes
  // after about 0.806.
  const float expected = 1.0f - std::sqrt(0.2f * 0.2f - 0.05f * 0.05f);
  EXPECT_NEAR(hit.distance, expected, 1e-5f);
  const Vec3 centre(expected, 1.0f, 0.0f);
  // The normal points from the struck ball's centre to the centre of the cast sphere at contact,
  // that is, back towards the caster.
  EXPECT_NEAR(Length(hit.normal - Normalize(centre - Vec3(1.0f, 1.0f, 0.05f))), 0.0f, 1e-4f);
  EXPECT_NEAR(Distance(hit.point, Vec3(1.0f, 1.0f, 0.05f)), 0.1f, 1e-5f);
  EXPECT_EQ(hit.rigidbody(), to.GetComponent<RigidBody>());

  // Too short, or pointing away: nothing.
  EXPECT_FALSE(
      Physics::SphereCast(Vec3(0.0f, 1.0f, 0.0f), 0.1f, Vec3(1.0f, 0.0f, 0.0f), hit, 0.5f));
  EXPECT_FALSE(Physics::SphereCast(Vec3(0.0f, 1.0f, 0.0f), 0.1f, Vec3(-1.0f, 0.0f, 0.0f), hit));
}

TEST_F(PhysicsTest, SphereCastSeesBoxesAndHullsButNotWhatItSlidesAlong) {
  Floor();
  SceneObject& wall = Box("wall", Vec3(2.0f, 0.5f, 0.0f), Vec3(0.2f, 1.0f, 4.0f));
  SceneObject& hull = CreateObject("hull");
  hull.transform().SetPosition(Vec3(-2.0f, 0.0f, 0.0f));
  // A wedge whose face leans towards the caster.
  hull.AddComponent<ConvexCollider>().SetPoints({{0.0f, 0.0f, -1.0f},
                                                 {0.0f, 0.0f, 1.0f},
                                                 {-0.5f, 0.0f, -1.0f},
                                                 {-0.5f, 0.0f, 1.0f},
                                                 {-0.5f, 0.5f, -1.0f},
                                                 {-0.5f, 0.5f, 1.0f}});
  RaycastHit hit;
  // Resting on the floor and cast along it: the floor is not hit, the wall is.
  ASSERT_TRUE(Physics::SphereCast(Vec3(0.0f, 0.1f, 0.0f), 0.1f, Vec3(1.0f, 0.0f, 0.0f), hit));
  EXPECT_EQ(hit.collider->sceneObject().name, "wall");
  // The wall is 0.2 thick around x = 2, so its near face is at 1.9 and the sphere's centre stops
  // one radius short, at 1.8.
  EXPECT_NEAR(hit.distance, 1.8f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(hit.point.x, 1.9f, 1e-4f);
  (void)wall;

  ASSERT_TRUE(Physics::SphereCast(Vec3(0.0f, 0.1f, 0.0f), 0.1f, Vec3(-1.0f, 0.0f, 0.0f), hit));
  EXPECT_EQ(hit.collider->sceneObject().name, "hull");
  // The face runs from (-2, 0) up to (-2.5, 0.5): normal (1, 1)/sqrt 2.
  EXPECT_NEAR(hit.normal.x, std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(hit.normal.y, std::sqrt(0.5f), 1e-3f);
  // The sphere's centre at contact. With y = 0.1 and the centre 0.1 off the sloping face, x comes
  // to about -1.959, so the touch is on the face itself and not on its lower edge.
  const Vec3 centre = Vec3(0.0f, 0.1f, 0.0f) + Vec3(-hit.distance, 0.0f, 0.0f);
  EXPECT_NEAR(Distance(centre, hit.point), 0.1f, 1e-4f);
  // The centre sits 0.1 off the face's plane x + y = -2.
  EXPECT_NEAR((centre.x + centre.y + 2.0f) / std::sqrt(2.0f), 0.1f, 1e-4f);
}

TEST_F(PhysicsTest, KinematicAndSleepingBodiesStayPut) {
  Floor();
  SceneObject& post = Ball("post", Vec3(1.0f, 1.0f, 0.0f));
  post.GetComponent<RigidBody>()->SetKinematic(true);
  SceneObject& sleeper = Ball("sleeper", Vec3(-1.0f, 1.0f, 0.0f));
  // Nothing holds this ball up, so it stays in the air only because a sleeping body is not moved
  // by gravity.
  sleeper.GetComponent<RigidBody>()->Sleep();
  SceneObject& shot = Ball("shot", Vec3(0.0f, 1.0f, 0.0f));
  shot.GetComponent<RigidBody>()->SetUseGravity(false);
  shot.GetComponent<RigidBody>()->SetVelocity(Vec3(5.0f, 0.0f, 0.0f));
  PhysicsMaterial bouncy;
  bouncy.restitution = 0.9f;
  shot.GetComponent<SphereCollider>()->SetMaterial(bouncy);
  post.GetComponent<SphereCollider>()->SetMaterial(bouncy);
  // The shot has a gap of 0.8 to cross at 5 m/s, which takes 0.16 s of this half second and leaves
  // time to see it bounce.
  StepPhysics(60);

  EXPECT_EQ(post.transform().position(), Vec3(1.0f, 1.0f, 0.0f));
  EXPECT_EQ(sleeper.transform().position(), Vec3(-1.0f, 1.0f, 0.0f));
  EXPECT_TRUE(sleeper.GetComponent<RigidBody>()->IsSleeping());
  EXPECT_EQ(post.GetComponent<Recorder>()->collisions.size(),
            1u);  // it was hit, and did not give way
  EXPECT_LT(shot.GetComponent<RigidBody>()->velocity().x, 0.0f);  // the shot bounced back

  // A kinematic body goes where its transform is put.
  post.transform().SetPosition(Vec3(3.0f, 1.0f, 0.0f));
  StepPhysics(1);
  // Compared exactly: the body takes over the transform's position and does not travel there at
  // some speed.
  EXPECT_EQ(post.GetComponent<RigidBody>()->position(), Vec3(3.0f, 1.0f, 0.0f));
  // Woken, the sleeper falls.
  sleeper.GetComponent<RigidBody>()->WakeUp();
  StepPhysics(60);
  EXPECT_NEAR(sleeper.transform().position().y, 0.1f, 2e-3f);
}

TEST_F(PhysicsTest, VelocityChangeAddsExactlyTheVectorWhateverTheMass) {
  SceneObject& ball = Ball("ball", Vec3(0.0f, 5.0f, 0.0f));
  RigidBody& body = *ball.GetComponent<RigidBody>();
  body.SetMass(7.5f);
  body.SetVelocity(Vec3(1.0f, 2.0f, 3.0f));
  body.AddForce(Vec3(0.25f, -4.0f, 8.0f), ForceMode::VelocityChange);
  EXPECT_EQ(body.velocity(), Vec3(1.25f, -2.0f, 11.0f));
  // 15 divided by the mass of 7.5 adds 2 to the 1.25 already there, giving 3.25. No step is run in
  // this test, so both force modes must act on the velocity at once.
  body.AddForce(Vec3(15.0f, 0.0f, 0.0f), ForceMode::Impulse);  // an impulse does depend on the mass
  EXPECT_FLOAT_EQ(body.velocity().x, 3.25f);
}

TEST_F(PhysicsTest, MaximumAngularVelocityLimitsSpinSetAndGained) {
  SceneObject& ball = Ball("ball", Vec3(0.0f, 5.0f, 0.0f));
  RigidBody& body = *ball.GetComponent<RigidBody>();
  body.SetUseGravity(false);
  body.SetMaxAngularVelocity(3.0f);
  body.SetAngularVelocity(Vec3(10.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(Length(body.angularVelocity()), 3.0f);
  // Raised well clear of what follows, so that the torque can build up more than 50 before the
  // limit is lowered again.
  body.SetMaxAngularVelocity(100.0f);
  body.SetAngularVelocity(Vec3(0.0f, 0.0f, 0.0f));
  ball.AddComponent<ConstantForce>().torque = Vec3(0.0f, 1.0f, 0.0f);
  StepPhysics(240);
  EXPECT_GT(body.angularVelocity().y, 50.0f);
  body.SetMaxAngularVelocity(20.0f);
  // Lowering the limit cuts the present spin at once, before another step. The torque keeps acting
  // during the steps after that, and the limit must still hold.
  EXPECT_NEAR(Length(body.angularVelocity()), 20.0f, 1e-3f);
  StepPhysics(60);
  EXPECT_NEAR(Length(body.angularVelocity()), 20.0f, 1e-3f);
}

TEST_F(PhysicsTest, ConstantForceBendsAFlight) {
  SceneObject& ball = Ball("ball", Vec3(0.0f, 5.0f, 0.0f));
  RigidBody& body = *ball.GetComponent<RigidBody>();
  body.SetMass(0.5f);
  body.SetUseGravity(false);
  body.SetVelocity(Vec3(10.0f, 0.0f, 0.0f));
  ball.AddComponent<ConstantForce>().force = Vec3(0.0f, 0.0f, 2.0f);  // 4 m/s^2 sideways
  StepPhysics(120);
  const Vec3 p = ball.transform().position();
  EXPECT_NEAR(p.x, 10.0f, 1e-3f);
  // After one second at 4 m/s^2 the drift is 2. Moving by the already updated velocity in each
  // step would give about 2.017, which the tolerance allows.
  EXPECT_NEAR(p.z, 0.5f * 4.0f, 0.02f);
  EXPECT_NEAR(body.velocity().z, 4.0f, 1e-3f);
}

TEST_F(PhysicsTest, FastContinuousSphereDoesNotTunnelThroughAThinWall) {
  Box("wall", Vec3(1.0f, 1.0f, 0.0f), Vec3(0.04f, 2.0f, 2.0f));
  SceneObject& ball = Ball("ball", Vec3(0.0f, 1.0f, 0.0f), 0.028575f);
  RigidBody& body = *ball.GetComponent<RigidBody>();
  body.SetUseGravity(false);
  // At 16 m/s the ball moves 0.133 per step, more than the wall's 0.04 and the ball's 0.057 width
  // together. Checking only the end positions of steps could miss the wall entirely.
  body.SetCollisionDetection(CollisionDetection::Continuous);
  body.SetVelocity(Vec3(16.0f, 0.0f, 0.0f));
  StepPhysics(30);
  EXPECT_LT(ball.transform().position().x, 1.0f);
  EXPECT_EQ(ball.GetComponent<Recorder>()->collisions.size(), 1u);
}

TEST_F(PhysicsTest, TheEngineStepsPhysicsAndTimeScaleZeroStopsIt) {
  SceneObject& ball = Ball("ball", Vec3(0.0f, 5.0f, 0.0f));
  for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60.0f);  // half a second
  const float fallen = 5.0f - ball.transform().position().y;
  // Half a second of free fall is about 1.23 m. Nothing here steps the physics directly, so the
  // fall comes from the engine's ticks alone.
  EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.25f, 0.05f);
  Time::timeScale = 0.0f;
  const Vec3 held = ball.transform().position();
  for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60.0f);
  EXPECT_EQ(ball.transform().position(), held);
  // The time scale is static, so it outlives this fixture unless it is put back.
  Time::timeScale = 1.0f;
}

TEST_F(PhysicsTest, ColliderBoundsFollowScaleAndPosition) {
  SceneObject& o = CreateObject("o");
  o.transform().SetPosition(Vec3(1.0f, 2.0f, 3.0f));
  o.transform().SetLocalScale(Vec3(2.0f));
  SphereCollider& s = o.AddComponent<SphereCollider>();
  s.SetRadius(0.25f);
  Bounds b = s.bounds();
  EXPECT_EQ(b.center, Vec3(1.0f, 2.0f, 3.0f));
  // The scale of 2 doubles the radius from 0.25 to 0.5, so the box around the sphere is 1 wide.
  EXPECT_FLOAT_EQ(b.Size().x, 1.0f);
}

}  // namespace

// Balls standing a little apart (here a tenth of a radius, as in a rack) take a blow together:
// the far one is pushed through the near one at once, both hear of it, and a ball on a layer that
// ignores them stays out of it.
TEST_F(PhysicsTest, BallsStandingALittleApartTakeABlowTogether) {
  const float r = 0.05f;
  Physics::IgnoreLayerCollision(3, 0);
  auto make = [&](const std::string& name, float x, float z) -> SceneObject& {
    SceneObject& o = Ball(name, Vec3(x, 1.0f, z), r);
    PhysicsMaterial m;
    m.restitution = 0.98f;
    o.GetComponent<SphereCollider>()->SetMaterial(m);
    RigidBody& body = *o.GetComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetCollisionDetection(CollisionDetection::Continuous);
    return o;
  };
  SceneObject& cue = make("cue", -0.5f, 0.0f);
  SceneObject& near = make("near", 0.0f, 0.0f);
  // The centres are 2.1 radii apart, which leaves a gap of 0.005 between the surfaces: near, but
  // not touching.
  SceneObject& far = make("far", 2.1f * r, 0.0f);
  SceneObject& apart = make("apart", 4.2f * r, 0.0f);  // as close behind, but on a layer of its own
  apart.layer = 3;
  cue.GetComponent<RigidBody>()->SetVelocity(Vec3(2.0f, 0.0f, 0.0f));
  // The cue ball has 0.4 to cover at 2 m/s, so it strikes after about 24 steps and leaves some 6
  // for the blow to pass on.
  StepPhysics(30);

  // The masses are equal, so nearly all the speed goes to the far ball and the two behind it
  // almost stop.
  EXPECT_GT(far.GetComponent<RigidBody>()->velocity().x, 0.9f * 2.0f);
  EXPECT_LT(std::fabs(near.GetComponent<RigidBody>()->velocity().x), 0.1f * 2.0f);
  EXPECT_LT(std::fabs(cue.GetComponent<RigidBody>()->velocity().x), 0.1f * 2.0f);
  // Exactly zero: the far ball runs on through this one without even a graze.
  EXPECT_EQ(apart.GetComponent<RigidBody>()->velocity(), Vec3(0.0f));
  auto heard = [](SceneObject& o) {
    std::vector<std::string> names;
    for (const Recorder::Hit& h : o.GetComponent<Recorder>()->collisions) names.push_back(h.other);
    return names;
  };
  EXPECT_EQ(heard(cue), std::vector<std::string>({"near"}));
  EXPECT_EQ(heard(near), std::vector<std::string>({"cue", "far"})) << "in the order the blow came";
  EXPECT_EQ(heard(far), std::vector<std::string>({"near"}));
  EXPECT_TRUE(heard(apart).empty());
  // The far ball was pushed from the near one, along the line between them.
  const Recorder::Hit& push = far.GetComponent<Recorder>()->collisions.front();
  EXPECT_NEAR(push.normal.x, 1.0f, 1e-4f);
  // The velocity is the receiver's own minus the other's. The far ball stood still while the near
  // one came along +x, so the result is negative.
  EXPECT_LT(push.relativeVelocity.x, 0.0f) << "the near ball came at it";
}

// A continuous ball that strikes a fixed wall takes the world's own surface impact: it hears of
// the wall once, with the speed it came in at, and side spin that runs along the wall widens the
// rebound while reverse side narrows it. A ball brought to a dead stop on the floor then sleeps,
// and a blow wakes it.
TEST_F(PhysicsTest, AWallTakesSpinAndAStillBallSleepsUntilStruck) {
  const float r = 0.03f;
  SceneObject& floor = Floor();
  PhysicsMaterial cloth;
  cloth.friction = 0.2f;
  floor.GetComponent<BoxCollider>()->SetMaterial(cloth);
  SceneObject& wall = Box("wall", Vec3(-0.5f, 0.05f, 0.0f), Vec3(0.2f, 0.1f, 6.0f));
  PhysicsMaterial rubber;
  rubber.friction = 0.4f;
  rubber.restitution = 0.6f;
  rubber.bounceCombine = PhysicsCombine::Minimum;
  wall.GetComponent<BoxCollider>()->SetMaterial(rubber);
  std::vector<RigidBody*> bodies;
  const float sides[] = {0.0f, -0.5f, 0.5f};  // none, running, reverse (wR/v)
  for (int i = 0; i < 3; ++i) {
    SceneObject& ball = Ball("ball" + std::to_string(i), Vec3(-0.2f, r, 2.0f * (i - 1)), r);
    ball.GetComponent<SphereCollider>()->SetMaterial(rubber);
    RigidBody& body = *ball.GetComponent<RigidBody>();
    body.SetMass(0.17f);
    body.SetCollisionDetection(CollisionDetection::Continuous);
    body.SetVelocity(Vec3(-1.0f, 0.0f, 1.0f));
    body.SetAngularVelocity(Vec3(0.0f, sides[i] * std::sqrt(2.0f) / r, 0.0f));
    bodies.push_back(&body);
  }
  StepPhysics(40);
  std::vector<float> angle;
  for (int i = 0; i < 3; ++i) {
    const Vec3 v = bodies[static_cast<size_t>(i)]->velocity();
    EXPECT_GT(v.x, 0.0f) << "ball " << i << " came back";
    angle.push_back(std::atan2(v.z, v.x) * kRad2Deg);
    std::vector<std::string> walls;
    for (const Recorder::Hit& h :
         bodies[static_cast<size_t>(i)]->sceneObject().GetComponent<Recorder>()->collisions)
      if (h.other == "wall") {
        walls.push_back(h.other);
        EXPECT_LT(h.relativeVelocity.x, -0.5f) << "ball " << i << " hears the approach";
      }
    EXPECT_EQ(walls.size(), 1u) << "ball " << i;
  }
  EXPECT_GT(angle[0], 45.0f) << "the wall takes more of the approach than of the run along it";
  EXPECT_GT(angle[1], angle[0] + 3.0f);
  EXPECT_LT(angle[2], angle[0] - 3.0f);

  SceneObject& still = Ball("still", Vec3(0.0f, 0.1f, -4.0f), 0.1f);
  RigidBody& body = *still.GetComponent<RigidBody>();
  body.SetCollisionDetection(CollisionDetection::Continuous);
  StepPhysics(30);
  body.SetVelocity(Vec3(0.0f));
  body.SetAngularVelocity(Vec3(0.0f));
  StepPhysics(2);
  EXPECT_TRUE(body.IsSleeping());
  SceneObject& striker = Ball("striker", Vec3(-1.0f, 0.1f, -4.0f), 0.1f);
  striker.GetComponent<RigidBody>()->SetCollisionDetection(CollisionDetection::Continuous);
  striker.GetComponent<RigidBody>()->SetVelocity(Vec3(3.0f, 0.0f, 0.0f));
  StepPhysics(60);
  EXPECT_FALSE(body.IsSleeping());
  EXPECT_GT(still.transform().position().x, 0.1f);
}

// A ball left at rest against another, awake or asleep, and then struck into it: the blow is a
// new contact, heard as one, although the pair never parted (a cue ball the break leaves
// against a ball, then played into it, strikes that ball first).
TEST_F(PhysicsTest, ABallStruckIntoABallItRestsAgainstHearsTheBlow) {
  const float r = 0.03f;
  for (int restSteps : {3, 240}) {
    Floor();
    const float z = restSteps == 3 ? -1.0f : 1.0f;
    SceneObject& target = Ball("target" + std::to_string(restSteps), Vec3(0.0f, r, z), r);
    SceneObject& cue = Ball("cue" + std::to_string(restSteps), Vec3(-2.0f * r + 1e-5f, r, z), r);
    for (SceneObject* o : {&target, &cue})
      o->GetComponent<RigidBody>()->SetCollisionDetection(CollisionDetection::Continuous);
    StepPhysics(restSteps);
    auto& heard = cue.GetComponent<Recorder>()->collisions;
    const auto heardTarget = [&] {
      return std::count_if(heard.begin(), heard.end(),
                           [&](const Recorder::Hit& h) { return h.other == target.name; });
    };
    const auto before = heardTarget();
    cue.GetComponent<RigidBody>()->SetVelocity(Vec3(1.0f, 0.0f, 0.0f));
    StepPhysics(30);
    EXPECT_GT(target.transform().position().x, 0.01f) << "after " << restSteps << " steps";
    EXPECT_EQ(heardTarget(), before + 1) << "after " << restSteps << " steps at rest";
  }
}
