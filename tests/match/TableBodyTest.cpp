/*
 * Checks the table's fixed measures, the shape of its cushions and how a ball behaves on it. The
 * first two tests call static functions and compare plain numbers, with no scene. The others share
 * a fixture that builds the table and one ball for each test, steps the physics world 1/120 of a
 * second at a time and then reads where the ball has gone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "match/TableBody.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/ConvexCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

using engine::Vec3;

namespace {

constexpr float R = TableBody::BALL_RADIUS;

TEST(TableBodyTest, ReferencePointsSitOnTheClothOfANineFootTable) {
  EXPECT_FLOAT_EQ(TableBody::HeadSpot().x, -TableBody::PLAY_LENGTH / 4.0f);
  EXPECT_FLOAT_EQ(TableBody::FootSpot().x, TableBody::PLAY_LENGTH / 4.0f);
  EXPECT_FLOAT_EQ(TableBody::HeadStringX(), TableBody::HeadSpot().x);
  for (const Vec3& p : {TableBody::HeadSpot(), TableBody::FootSpot(), TableBody::CenterPoint()}) {
    // A spot is where a ball's centre rests, so its height is one radius and not zero.
    EXPECT_FLOAT_EQ(p.y, R);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
  }
  // The whole rack (five rows growing along +x) fits between the foot spot and the foot cushion.
  EXPECT_LT(TableBody::FootSpot().x + 1.8f * R * 4 + R, TableBody::PLAY_LENGTH / 2.0f);
  const engine::Bounds area = TableBody::PlayingAreaBounds();
  // The area bounds the ball's centre, so each edge lies one radius inside the cushion.
  EXPECT_FLOAT_EQ(area.Max().x, TableBody::PLAY_LENGTH / 2.0f - R);
  EXPECT_FLOAT_EQ(area.Min().z, -TableBody::PLAY_WIDTH / 2.0f + R);
  const engine::Bounds behind = TableBody::HeadStringAreaBounds();
  EXPECT_FLOAT_EQ(behind.Max().x, TableBody::HeadStringX());
  EXPECT_FLOAT_EQ(behind.Min().x, area.Min().x);
  EXPECT_FLOAT_EQ(behind.Max().z, area.Max().z);
}

TEST(TableBodyTest, CushionNoseStandsAtItsHeightAndJawsOpenTheMouth) {
  // A cushion with square ends: the nose line is its innermost edge, at nose height.
  auto points = TableBody::CushionPoints(Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1), 90.0f, 90.0f);
  for (const Vec3& p : points) EXPECT_TRUE(std::fabs(p.x) < 1e-6f || std::fabs(p.x - 1.0f) < 1e-6f);
  float innermost = 1e9f, noseHeight = 0.0f;
  // Finds the smallest z and, among points within 1e-6 of it, the highest y, whatever order the
  // points come in.
  for (const Vec3& p : points)
    if (p.z < innermost - 1e-6f || (std::fabs(p.z - innermost) < 1e-6f && p.y > noseHeight)) {
      innermost = p.z;
      noseHeight = p.y;
    }
  EXPECT_NEAR(innermost, 0.0f, 1e-6f);
  EXPECT_NEAR(noseHeight, 0.635f * 2.0f * R, 1e-6f);
  EXPECT_GT(noseHeight, R);  // above the ball's centre: it presses a ball down, never lifts it
  // A corner jaw at 142 degrees runs back into the rail at 38 degrees from the nose line.
  points = TableBody::CushionPoints(Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1), 142.0f, 90.0f);
  int jaw = 0;
  for (const Vec3& p : points) {
    // Leaves out the square far end and the points on the nose line itself, whose z of zero gives
    // no jaw angle.
    if (p.x > 0.5f || p.z < 1e-6f) continue;
    // The jaw runs towards negative x, so x is negated to measure from the nose line: 180 - 142 =
    // 38 degrees.
    EXPECT_NEAR(std::atan2(p.z, -p.x) * engine::kRad2Deg, 38.0f, 0.01f);
    ++jaw;
  }
  // Without this count the loop could skip every point and still pass.
  EXPECT_EQ(jaw, 4);
}

class TableOnTheWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    // Collision settings outlive a test, so they are reset before the table's own are applied and
    // again in TearDown.
    engine::Physics::ResetLayerCollisions();
    TableBody::ConfigureLayers();
    parts = TableBody::Build();
    ball = &engine::CreateObject("ball");
    TableBody::MakeBall(*ball);
  }
  void TearDown() override { engine::Physics::ResetLayerCollisions(); }
  engine::RigidBody& Body() { return *ball->GetComponent<engine::RigidBody>(); }

  // Members are destroyed in reverse order, so the physics world goes before the engine.
  engine::Engine engine;
  engine::PhysicsWorld physics;
  TableBody::Parts parts;
  engine::SceneObject* ball = nullptr;
};

TEST_F(TableOnTheWorld, BuildsSixTaggedCushionsAndSixPocketTriggers) {
  EXPECT_EQ(parts.cushions.size(), 6u);
  for (auto* c : parts.cushions) EXPECT_EQ(c->tag, "Rail");
  ASSERT_EQ(parts.pockets.size(), 6u);
  for (auto* p : parts.pockets) EXPECT_EQ(p->tag, "Pocket");
  EXPECT_EQ(ball->tag, "Ball");
  EXPECT_FLOAT_EQ(ball->GetComponent<engine::SphereCollider>()->bounds().Size().x, 2.0f * R);
}

TEST_F(TableOnTheWorld, ABallRestsOnTheClothAndRollsIntoAPocket) {
  ball->transform().SetPosition(TableBody::CenterPoint());
  // One simulated second; the ball starts at its resting height and must neither sink nor hop.
  for (int i = 0; i < 120; ++i) physics.Step(1.0f / 120.0f);
  EXPECT_NEAR(ball->transform().position().y, R, 5e-4f);
  // Rolled at the foot-right corner pocket along the diagonal: it drops in, on to the pocket's
  // floor.
  const Vec3 corner = TableBody::PocketPositions()[3];
  const Vec3 dir = engine::Normalize(Vec3(corner.x, 0.0f, corner.z));
  Body().SetVelocity(dir * 2.0f);
  // Spin for rolling without slipping: at 2 along +x the cross product gives (0, 0, -2) / R, which
  // makes the ball's lowest point stand still on the cloth.
  Body().SetAngularVelocity(engine::Cross(Vec3(0, 1, 0), dir * 2.0f) / R);
  for (int i = 0; i < 240; ++i) physics.Step(1.0f / 120.0f);
  const Vec3 p = ball->transform().position();
  EXPECT_LT(p.y, 0.0f);
  EXPECT_LT(engine::Distance(Vec3(p.x, 0.0f, p.z), corner), 0.2f);
}

TEST_F(TableOnTheWorld, APocketedBallOnLayerZeroPassesThroughTheTable) {
  ball->transform().SetPosition(TableBody::CenterPoint());
  ball->layer = 0;
  for (int i = 0; i < 60; ++i) physics.Step(1.0f / 120.0f);
  // A ball held by the cloth would stay near height R, so this depth shows that nothing stopped
  // it.
  EXPECT_LT(ball->transform().position().y, -0.1f);
}

}  // namespace
