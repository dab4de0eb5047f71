/*
 * Sets the cue ball's velocity and spin directly, or shoots it, in a started local match and reads
 * back how it slows, comes to rest and carries its indicator. Each test begins from the same
 * fixture state: match started, table cleared, ball 0 placed, two steps run. Corrections to speed
 * are read only after a world step, while the rest check is also read straight after a speed is
 * set.
 */
#include "match/ObjectFollower.h"
#include "platform/render/SpriteRenderer.h"
#include "MatchWorld.h"

namespace matchtest {
namespace {

using engine::Vec3;

class BallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    match = &m.Build();
    ASSERT_TRUE(m.StartMatch());
    m.ClearTableBut({});
    m.Place(0, Vec3(-0.6f, R, 0.0f));
    m.world->Step(2);
  }
  Ball& Cue() { return *match->CueBall(); }
  engine::RigidBody& Body() { return *Cue().rigidBody(); }

  MatchWorld m;
  PoolManager_Local* match = nullptr;
};

TEST_F(BallTest, RisingBallLosesItsUpwardSpeedButKeepsRolling) {
  Body().SetVelocity(Vec3(0.5f, 1.0f, -0.3f));
  m.world->Step(1);
  const Vec3 v = Body().velocity();
  // Upward speed must be exactly zero after one step; the sideways parts get a tolerance of 0.05.
  EXPECT_EQ(v.y, 0.0f);
  EXPECT_NEAR(v.x, 0.5f, 0.05f);
  EXPECT_NEAR(v.z, -0.3f, 0.05f);
}

TEST_F(BallTest, SlowBallStopsDeadButASpinningOneIsNotAtRest) {
  Ball& ball = Cue();
  Body().SetVelocity(Vec3(0.8f * ball.stopThreshold, 0.0f, 0.0f));
  m.world->Step(1);
  EXPECT_EQ(Body().velocity(), Vec3(0.0f));
  EXPECT_TRUE(ball.IsAtRest());

  // Linear speed is still zero here, so spin alone must make the rest check fail.
  Body().SetAngularVelocity(Vec3(0.0f, 4.0f * ball.stopThresholdAngular, 0.0f));
  EXPECT_FALSE(ball.IsAtRest());
}

TEST_F(BallTest, AtRestIncludesTheThresholds) {
  Ball& ball = Cue();
  // No step runs between setting and checking, since it could change speeds that must sit exactly
  // on the limits.
  Body().SetVelocity(Vec3(ball.stopThreshold, 0.0f, 0.0f));
  Body().SetAngularVelocity(Vec3(0.0f, 0.0f, ball.stopThresholdAngular));
  EXPECT_TRUE(ball.IsAtRest());
  Body().SetVelocity(Vec3(1.01f * ball.stopThreshold, 0.0f, 0.0f));
  EXPECT_FALSE(ball.IsAtRest());
}

TEST_F(BallTest, AStruckBallComesToACleanStop) {
  m.Shoot(Vec3(0.0f, 0.0f, 1.0f));  // up the table, off the cushion
  // Rest alone is not enough: the turn count must reach 2, within 1800 steps.
  ASSERT_TRUE(
      m.world->StepUntil([&] { return Cue().IsAtRest() && match->TurnCount() == 2; }, 60 * 30));
  const Vec3 before = Cue().transform().position();
  m.world->Step(60);
  EXPECT_LT(engine::Distance(Cue().transform().position(), before), 1e-5f)
      << "the ball crept on after stopping";
}

TEST_F(BallTest, SizeAndRegistryNameComeFromTheTemplate) {
  EXPECT_NEAR(Cue().Radius(), R, 1e-6f);
  EXPECT_EQ(Cue().Type(), BallType::CUE);
  EXPECT_EQ(match->GetBall(11)->Type(), BallType::STRIPED);
  EXPECT_EQ(match->GetBall(11)->ToString(), "11");
}

TEST_F(BallTest, IndicatorsRideOnTheCueBallAndSetThePickUpRadius) {
  match->EnableCueBallIndicator();
  m.world->Step(1);
  engine::SceneObject* indicator = engine::Find("CueBallIndicator");
  ASSERT_NE(indicator, nullptr);
  const ObjectFollower& follower = *indicator->GetComponent<ObjectFollower>();
  EXPECT_LT(engine::Distance(indicator->transform().position(),
                             Cue().transform().position() + follower.offset),
            1e-5f);

  m.Place(0, Vec3(-0.3f, R, 0.2f));
  m.world->Step(1);
  EXPECT_LT(engine::Distance(indicator->transform().position(),
                             Cue().transform().position() + follower.offset),
            1e-5f);

  // An indicator 0.27 wide gives a radius of 0.1, so 0.095 along x selects the ball and 0.105
  // along z does not.
  const float pickRadius =
      indicator->GetComponent<engine::SpriteRenderer>()->bounds().Size().x / 2.7f;
  const Vec3 centre = Cue().transform().position();
  EXPECT_TRUE(match->IsCueBallSelected(centre + Vec3(0.95f * pickRadius, 0.0f, 0.0f)));
  EXPECT_FALSE(match->IsCueBallSelected(centre + Vec3(0.0f, 0.0f, 1.05f * pickRadius)));

  match->DisableCueBallIndicator();
  EXPECT_EQ(engine::Find("CueBallIndicator"), nullptr);
}

}  // namespace
}  // namespace matchtest
