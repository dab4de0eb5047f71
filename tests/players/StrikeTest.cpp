// The strike on the real table: a change of the cue ball's velocity plus the pad's spin. After a
// full-ball hit a centre-ball (stun) shot stops the cue ball where it met the object ball, a draw
// brings it back, and a follow carries it on after the object ball.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShotWorld.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using shottest::R;

struct Shot {
  const char* name;
  Vec2 pad;           // where the cue meets the cue ball
  float distance;     // between the balls' centres before the shot
  float sliderValue;  // the power
};

// Where the cue ball ends, along the shot, measured from where it met the object ball.
float TravelAfterContact(const Shot& shot) {
  const float sliderValue = shot.sliderValue;
  shottest::ShotWorld match;
  EXPECT_TRUE(match.HoldBeforeTheBreak());
  match.ClearTableBut({5});
  const Vec3 cueBallAt(-0.9f, R, 0.0f);
  const Vec3 objectAt = cueBallAt + Vec3(shot.distance, 0.0f, 0.0f);
  match.Place(0, cueBallAt);
  match.Place(5, objectAt);
  match.world->Step();
  CueController& cue = match.FirstCue();
  match.Aim(cue, 90.0f);
  cue.HitCueBall(cue.ShotForce(sliderValue), cue.ShotSpin(sliderValue, shot.pad));
  // Once the object ball is well on its way it leaves the table, so that it cannot come back off
  // the far cushion into the cue ball's path.
  const bool away = match.world->StepUntil(
      [&] { return match.BallNumber(5).transform().position().x > objectAt.x + 0.3f; }, 600);
  EXPECT_TRUE(away) << shot.name << ": the object ball went on";
  match.ClearTableBut({});
  EXPECT_TRUE(match.StepUntilStill());
  const float contactX = objectAt.x - 2.0f * R;
  return match.CueBall().transform().position().x - contactX;
}

TEST(StrikeTest, StunStopsDrawComesBackFollowGoesOn) {
  // The free cue, the weakest on spin: a draw wants full power and a short distance with it.
  const Shot stun{"stun", {0.0f, 0.0f}, 0.25f, 0.6f};
  const Shot draw{"draw", {0.0f, -1.0f}, 0.3f, 1.0f};
  const Shot follow{"follow", {0.0f, 0.9f}, 0.5f, 0.6f};

  const float stunTravel = TravelAfterContact(stun);
  // Balls part at 0.94 of their approach, so a stunned cue ball keeps 3 % of its speed and
  // creeps on by about a ball's width.
  EXPECT_NEAR(stunTravel, 0.0f, 0.1f) << "a stun shot stops the cue ball near the contact";

  const float drawTravel = TravelAfterContact(draw);
  EXPECT_LT(drawTravel, -0.06f) << "a draw shot brings the cue ball back";
  EXPECT_LT(drawTravel, stunTravel - 0.12f) << "well behind where a stun stops";

  const float followTravel = TravelAfterContact(follow);
  EXPECT_GT(followTravel, 0.3f) << "a follow shot carries the cue ball on";
  RecordProperty("stun", std::to_string(stunTravel));
  RecordProperty("draw", std::to_string(drawTravel));
  RecordProperty("follow", std::to_string(followTravel));
}

}  // namespace
