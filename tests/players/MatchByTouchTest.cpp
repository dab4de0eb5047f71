// A pass-and-play match played through the screen only: the break by pulling and letting go of
// the power slider, then an aimed shot by dragging on the table until the guide line is full on
// a chosen ball, and the slider again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "players/InputManager.h"
#include "ShotWorld.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using shottest::Heading;
using shottest::HeadingChange;

// The object ball nearest the cue ball that is still on the cloth.
int NearestObjectBall(shottest::ShotWorld& match) {
  const Vec3 cueBall = match.CueBall().transform().position();
  int best = -1;
  float bestDistance = 1e9f;
  for (int n = 1; n <= 15; ++n) {
    const Vec3 p = match.BallNumber(n).transform().position();
    if (match.match->IsBallPocketed(match.BallNumber(n)) || p.y < 0.0f) continue;
    if (const float d = engine::Distance(p, cueBall); d < bestDistance) {
      bestDistance = d;
      best = n;
    }
  }
  return best;
}

TEST(MatchByTouchTest, TheBreakAndAnAimedShotFromTheScreenAlone) {
  shottest::ShotWorld match;
  ASSERT_TRUE(match.StartMatch());
  match.world->StepSeconds(0.5f);  // the slider slides in
  Player* breaker = &match.Current();

  // The break: the cue points at the rack from the start.
  match.PullAndRelease(1.0f);
  EXPECT_GT(engine::Length(match.CueBall().rigidBody()->velocity()),
            0.9f * match.Cue().MaxStrength() - 0.5f);
  ASSERT_TRUE(match.StepToNextTurn());
  ASSERT_FALSE(match.match->IsGameConcluded());
  const Turn& brk = *match.match->Turns().front();
  EXPECT_EQ(brk.GetPlayer(), breaker);
  EXPECT_FALSE(brk.BallsHitByCueBall().empty()) << "the break met the rack";
  match.world->StepSeconds(0.5f);

  // Aim: drag beside the cue ball, clockwise or back, until the line is full on the target.
  const int target = NearestObjectBall(match);
  ASSERT_GT(target, 0);
  InputManager* input = match.world->Find<InputManager>();
  for (int attempt = 0; attempt < 12; ++attempt) {
    const Vec3 ball = match.CueBall().transform().position();
    const Vec3 aimAt = match.BallNumber(target).transform().position();
    const float error = HeadingChange(Heading(match.Cue().Forward()), Heading(aimAt - ball));
    if (std::fabs(error) < 0.05f) break;
    // Left of the ball an upward drag is clockwise; right of it, downward.
    const bool fromLeft = ball.x > 0.0f;
    const Vec2 start = match.ScreenPoint(ball + Vec3(fromLeft ? -0.3f : 0.3f, 0.0f, 0.0f));
    const float degreesPerPixel = input->sensitivityTouch * match.Cue().cueRotationSpeed;
    const float pixels = std::clamp(error / degreesPerPixel, -300.0f, 300.0f);
    match.world->Drag(0, start, start + Vec2(0.0f, (fromLeft ? 1.0f : -1.0f) * pixels), 6);
  }
  const Vec3 ball = match.CueBall().transform().position();
  const Vec3 aimAt = match.BallNumber(target).transform().position();
  ASSERT_NEAR(HeadingChange(Heading(match.Cue().Forward()), Heading(aimAt - ball)), 0.0f, 0.3f);
  ASSERT_TRUE(match.Cue().hit.collider);
  EXPECT_EQ(match.Cue().hit.collider->sceneObject().GetComponent<Ball>(), &match.BallNumber(target))
      << "the guide line ends on the target";

  // The shot.
  Player* shooter = &match.Current();
  match.PullAndRelease(0.5f);
  ASSERT_TRUE(match.StepToNextTurn());
  const Turn& shot = *match.match->Turns()[match.match->Turns().size() - 2];
  EXPECT_EQ(shot.GetPlayer(), shooter);
  ASSERT_FALSE(shot.BallsHitByCueBall().empty());
  EXPECT_EQ(shot.BallsHitByCueBall().front(), target);
}

}  // namespace
