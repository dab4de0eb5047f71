/*
 * Checks the sprites that the aiming guide lays out for a shot: a ghost ball where the cue ball
 * would make contact, a main line up to it, and one path each for the struck ball and the cue ball
 * afterwards. The fixture sets up two balls on a line along x, so the expected positions follow
 * from plain geometry. A test aims the cue, steps the world so that the guide is redrawn, then
 * compares the sprites' length, direction, centre and enabled state with that geometry. The cases
 * cover a ball the player may hit, one resting against the cue ball, an opponent's ball, a cushion
 * and a cue that is switched off.
 */
#include "players/GuideLineController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/SpriteRenderer.h"
#include "ShotWorld.h"

namespace {

using engine::Vec3;
using shottest::R;

// The cue ball and one object ball on an otherwise empty table, the cue aimed by hand.
class GuideLineTest : public ::testing::Test {
 protected:
  shottest::ShotWorld match;
  GuideLineController* guide = nullptr;
  // The centres are 0.6 apart along +x, so an uncut shot runs straight along x and the main line
  // should measure 0.6 - 2R.
  const Vec3 cueBallAt{-0.5f, R, 0.0f};
  const Vec3 objectAt{0.1f, R, 0.0f};

  void SetUp() override {
    ASSERT_TRUE(match.StartMatch());
    match.ClearTableBut({3});
    match.Place(0, cueBallAt);
    match.Place(3, objectAt);
    guide = match.Cue().guideLine.get();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use guide without
    // checking it again.
    ASSERT_NE(guide, nullptr);
    match.world->Step();
  }
  // Aims so the cue ball meets the object ball with the given cut angle, and draws.
  void AimWithCut(float cutDegrees) {
    // The cue ball's path passes the object ball's centre at 2R sin(cut).
    const float b = 2.0f * R * std::sin(cutDegrees * engine::kDeg2Rad);
    // The aim line must pass the object ball's centre at distance b, and b over the distance
    // between centres is the sine of the turn needed. For a 30 degree cut, b is R and the turn is
    // asin(R / 0.6). The formula assumes the balls still stand at cueBallAt and objectAt; a test
    // that moves them has to aim for itself.
    const float offset = std::asin(b / engine::Distance(objectAt, cueBallAt)) * engine::kRad2Deg;
    match.Aim(shottest::Heading(objectAt - cueBallAt) + offset);
    match.world->Step();
  }
  // The line sprites stretch along their local y, so size().y is the length and the transform's up
  // vector is the direction.
  float Length(const engine::Ref<engine::SpriteRenderer>& r) const { return r->size().y; }
  Vec3 Direction(const engine::Ref<engine::SceneObject>& line) const {
    return line->transform().up();
  }
  float aim() { return match.Cue().AimLength(); }
};

TEST_F(GuideLineTest, AFullBallHitShowsTheWholeTargetLineAndNoCueBallPath) {
  AimWithCut(0.0f);
  const Vec3 ghost = objectAt - Vec3(2.0f * R, 0.0f, 0.0f);
  ASSERT_TRUE(guide->ghostBall->activeSelf());
  EXPECT_NEAR(engine::Distance(guide->ghostBall->transform().position(), ghost), 0.0f, 1e-3f);
  EXPECT_EQ(guide->ghostBallRenderer->sprite, guide->allowedGhostBallSprite);

  EXPECT_TRUE(guide->lineMainRenderer->enabled());
  EXPECT_NEAR(Length(guide->lineMainRenderer), engine::Distance(cueBallAt, ghost), 1e-3f);
  // A line's transform sits at its middle, so the expected position is halfway between its two
  // ends.
  EXPECT_NEAR(engine::Distance(guide->lineMain->transform().position(), 0.5f * (cueBallAt + ghost)),
              0.0f, 1e-3f);

  EXPECT_TRUE(guide->lineTargetRenderer->enabled());
  EXPECT_NEAR(Length(guide->lineTargetRenderer), aim(), 1e-3f);
  EXPECT_NEAR(engine::Dot(Direction(guide->lineTarget), Vec3(1.0f, 0.0f, 0.0f)), 1.0f, 1e-3f);
  // With its middle half an aim length beyond objectAt, the target line starts at the object
  // ball's centre, not at its surface.
  EXPECT_NEAR(engine::Distance(guide->lineTarget->transform().position(),
                               objectAt + Vec3(0.5f * aim(), 0.0f, 0.0f)),
              0.0f, 1e-3f);
  EXPECT_NEAR(Length(guide->lineSourceRenderer), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(match.Cue().cueRotationSpeed, match.Cue().accuracyModeCueRotSpeed);
}

TEST_F(GuideLineTest, AThinCutSendsTheCueBallOnNearlyItsWholeLength) {
  AimWithCut(80.0f);
  const Vec3 shot = match.Cue().Forward();
  // The cue ball's path scales with the sine of the cut: nothing at 0 degrees, about 0.98 of the
  // aim length at 80. The target line keeps its full length at both angles.
  EXPECT_NEAR(Length(guide->lineSourceRenderer), aim() * std::sin(80.0f * engine::kDeg2Rad), 2e-3f);
  EXPECT_GT(engine::Dot(Direction(guide->lineSource), shot), 0.95f) << "nearly along the shot";
  EXPECT_NEAR(Length(guide->lineTargetRenderer), aim(), 1e-3f);
  EXPECT_NEAR(std::fabs(engine::Dot(Direction(guide->lineTarget), shot)),
              std::cos(80.0f * engine::kDeg2Rad), 0.02f)
      << "nearly across the shot";
  // The two paths after the contact are at right angles.
  EXPECT_NEAR(engine::Dot(Direction(guide->lineTarget), Direction(guide->lineSource)), 0.0f, 0.02f);
}

// The break nearly always leaves the cue ball resting against a ball: the ghost stands where
// the cue ball is, on that ball, not on the ball behind it.
TEST_F(GuideLineTest, ABallTheCueBallRestsAgainstIsTheOneShown) {
  match.ClearTableBut({3, 5});
  match.Place(5, objectAt + Vec3(0.2f, 0.0f, 0.0f));
  // The centres are 1e-5 closer than two radii, so rounding cannot leave a gap between the balls.
  match.Place(0, objectAt - Vec3(2.0f * R - 1e-5f, 0.0f, 0.0f));
  match.world->Step();
  // With the centres two radii apart, the turn away from the line of centres equals the cut angle,
  // so 10 degrees here is a 10 degree cut. The heading uses the cue ball's position after the
  // step, not the one it was placed at.
  match.Aim(shottest::Heading(objectAt - match.BallNumber(0).transform().position()) + 10.0f);
  match.world->Step();
  const Vec3 cueAt = match.BallNumber(0).transform().position();
  EXPECT_NEAR(engine::Distance(guide->ghostBall->transform().position(), cueAt), 0.0f, 1e-3f);
  EXPECT_TRUE(guide->lineTargetRenderer->enabled());
  EXPECT_NEAR(engine::Distance(guide->lineTarget->transform().position(),
                               objectAt + engine::Normalize(objectAt - cueAt) * (0.5f * aim())),
              0.0f, 2e-3f)
      << "ball 3 leaves along the line of centres";
}

TEST_F(GuideLineTest, AnOpponentsBallShowsTheRestrictedGhostAndNoPaths) {
  match.Current().NetworkballType(BallType::STRIPED);  // ball 3 is a solid
  // An arbitrary speed set before aiming, so that a write by the guide would show in the last
  // check.
  match.Cue().cueRotationSpeed = 0.77f;
  AimWithCut(20.0f);
  EXPECT_TRUE(guide->ghostBall->activeSelf());
  EXPECT_EQ(guide->ghostBallRenderer->sprite, guide->restrictedGhostBallSprite);
  EXPECT_TRUE(guide->lineMainRenderer->enabled());
  EXPECT_FALSE(guide->lineSourceRenderer->enabled());
  EXPECT_FALSE(guide->lineTargetRenderer->enabled());
  EXPECT_FLOAT_EQ(match.Cue().cueRotationSpeed, 0.77f) << "the aiming speed stays what it was";
}

TEST_F(GuideLineTest, ACushionShowsTheAllowedGhostAgainstItAndNoPaths) {
  AimWithCut(0.0f);   // first on a ball, so the paths were shown
  // Aiming at the ball first leaves the paths enabled and the slower-aim setting applied, so the
  // checks below prove that the cushion case turns both back rather than finding them untouched.
  match.Aim(180.0f);  // straight down the table to the near long cushion (-z)
  match.world->Step();
  const Vec3 ghost = guide->ghostBall->transform().position();
  EXPECT_NEAR(ghost.z, -TableBody::PLAY_WIDTH * 0.5f + R, 2e-3f) << "touching the cushion's nose";
  EXPECT_NEAR(ghost.x, cueBallAt.x, 1e-3f);
  EXPECT_EQ(guide->ghostBallRenderer->sprite, guide->allowedGhostBallSprite);
  EXPECT_FALSE(guide->lineSourceRenderer->enabled());
  EXPECT_FALSE(guide->lineTargetRenderer->enabled());
  EXPECT_FLOAT_EQ(match.Cue().cueRotationSpeed, 1.0f);
}

TEST_F(GuideLineTest, TheLineShowsOnlyWhileTheCueIsActiveAndTakesTheCuesOpacity) {
  AimWithCut(0.0f);
  // No step follows SetCueOpacity or Deactivate: both must reach the guide's sprites within the
  // call itself.
  match.Cue().SetCueOpacity(0.6f);
  for (auto* r : {guide->lineMainRenderer.get(), guide->lineTargetRenderer.get(),
                  guide->ghostBallRenderer.get()})
    EXPECT_FLOAT_EQ(r->color.a, 0.6f);
  EXPECT_FLOAT_EQ(match.Cue().cueSpriteRenderer->color.a, 0.6f);
  match.Cue().Deactivate();
  EXPECT_FALSE(guide->lineMainRenderer->enabled());
  EXPECT_FALSE(guide->lineTargetRenderer->enabled());
  EXPECT_FALSE(guide->ghostBall->activeSelf());
}

}  // namespace
