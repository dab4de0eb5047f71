/*
 * Drives the cue of a running match and checks how it is aimed, how a pull becomes a shot and how
 * the spin pad feeds into it. The fixture starts a match and steps one frame; the tests then turn
 * the cue directly or send touches through the world as a player would. Headings are degrees
 * clockwise seen from above, with 0 along +z and 90 along +x. Touches are read frame by frame, so
 * a press, a move and a release each need a step, and the tests that pull the slider first wait
 * half a second for it to slide in.
 */
#include "players/CueController.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/SpriteRenderer.h"
#include "players/InputManager.h"
#include "players/SpinKnob.h"
#include "players/SpinKnobButton.h"
#include "players/SpinMenu.h"
#include "ShotWorld.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using shottest::Along;
using shottest::Heading;
using shottest::HeadingChange;
using shottest::R;

class CueControllerTest : public ::testing::Test {
 protected:
  shottest::ShotWorld match;
  void SetUp() override {
    // A fatal failure here makes googletest skip the test body, so no test goes on with a match
    // that did not start.
    ASSERT_TRUE(match.StartMatch());
    match.world->Step();
  }
  // Asks the match afresh on each call. A test that must follow one cue through a shot keeps a
  // pointer to it instead.
  CueController& cue() { return match.Cue(); }
  float CueHeading() { return Heading(cue().Forward()); }
};

TEST_F(CueControllerTest, TheActiveCueStandsBehindTheBallPointingAtIt) {
  ASSERT_TRUE(cue().isActive);
  const Vec3 centre = cue().CueBallCentre();
  // Runs from the cue to the ball. Its length must be the resting offset, its height zero so that
  // the cue lies level with the ball's centre, and its direction the cue's forward.
  const Vec3 back = centre - cue().transform().position();
  EXPECT_NEAR(engine::Length(back), cue().offsetFromCueBall, 1e-4f);
  EXPECT_NEAR(back.y, 0.0f, 1e-5f);
  EXPECT_NEAR(engine::Dot(engine::Normalize(back), cue().Forward()), 1.0f, 1e-5f);
  // The stick's picture runs along the cue: its world bounds are long along the cue's axis.
  match.Aim(90.0f);
  // At heading 90 the cue lies along x, so the axis-aligned bounds fit it closely. At a slanting
  // heading both x and z would grow and the limits below would mean nothing.
  const engine::Bounds stick = cue().cueSpriteRenderer->bounds();
  EXPECT_GT(stick.Size().x, 1.0f);
  EXPECT_LT(stick.Size().z, 0.1f);
}

TEST_F(CueControllerTest, LookAtTurnsTheShortWayOnlyClockwise) {
  struct Case {
    float needed;  // clockwise degrees from the cue's heading to the point
    float turned;
  };
  // Up to 90 degrees away the cue turns clockwise by the size of the angle, whichever side the
  // point is on; beyond that it turns anticlockwise by the same size. For -30 it goes from 10 to
  // 40 while the point lies at -20, so GetAngle is left with 60.
  const std::vector<Case> cases = {
      {30.0f, 30.0f},  {90.0f, 90.0f},     {120.0f, -120.0f},
      {-30.0f, 30.0f}, {-120.0f, -120.0f}, {-60.0f, 60.0f},
  };
  for (const Case& c : cases) {
    // Each case starts again from 10 degrees, otherwise the turns would add up from one case to
    // the next.
    match.Aim(10.0f);
    const Vec3 point = cue().CueBallCentre() + Along(10.0f + c.needed) * 0.8f;
    cue().LookAt(point);
    EXPECT_NEAR(HeadingChange(10.0f, CueHeading()), c.turned, 0.05f) << "needed " << c.needed;
    EXPECT_NEAR(cue().GetAngle(point), std::fabs(HeadingChange(10.0f + c.turned, 10.0f + c.needed)),
                0.05f);
  }
}

TEST_F(CueControllerTest, RotateCueTurnsAboutTheBallClockwiseForPositiveAngles) {
  match.Aim(0.0f);
  cue().RotateCue(25.0f);
  EXPECT_NEAR(CueHeading(), 25.0f, 0.01f);
  // The heading is checked before this call and the distance after it: a turn about the ball must
  // leave the cue at its resting offset.
  cue().SetCuePosition();
  EXPECT_NEAR(engine::Distance(cue().transform().position(), cue().CueBallCentre()),
              cue().offsetFromCueBall, 1e-4f);
}

// A drag on the table, circling the cue ball, starting on each of its sides.
TEST_F(CueControllerTest, CirclingTheBallClockwiseTurnsTheCueClockwiseFromEverySide) {
  InputManager* input = match.world->Find<InputManager>();
  ASSERT_NE(input, nullptr);
  const Vec3 ball = cue().CueBallCentre();
  struct Case {
    const char* side;
    Vec3 start;      // from the ball
    // Screen y grows upward, so to the right of the ball clockwise means down, and to the left it
    // means up.
    Vec2 clockwise;  // screen direction of a clockwise movement there
  };
  const std::vector<Case> cases = {
      {"right", {0.3f, 0.0f, 0.0f}, {0.0f, -1.0f}},
      {"above", {0.0f, 0.0f, 0.3f}, {1.0f, 0.0f}},
      {"left", {-0.3f, 0.0f, 0.0f}, {0.0f, 1.0f}},
      {"below", {0.0f, 0.0f, -0.3f}, {-1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    for (float sense : {1.0f, -1.0f}) {
      // Aiming again before each drag gives both senses and all four sides the same starting
      // heading.
      match.Aim(40.0f);
      const Vec2 from = match.ScreenPoint(ball + c.start);
      const Vec2 to = from + c.clockwise * (sense * 20.0f);
      match.world->Drag(3, from, to, 4);
      const float turned = HeadingChange(40.0f, CueHeading());
      // Pixels times touch sensitivity times rotation speed gives degrees. The speed is read from
      // the cue because the guide line can change it with what is aimed at.
      const float expected = sense * 20.0f * input->sensitivityTouch * cue().cueRotationSpeed;
      EXPECT_NEAR(turned, expected, 0.5f)
          << c.side << (sense > 0 ? " clockwise" : " anticlockwise");
    }
  }
}

TEST_F(CueControllerTest, AnEvenDiagonalDragTurnsByItsHorizontalPart) {
  const Vec3 ball = cue().CueBallCentre();
  const Vec2 from =
      match.ScreenPoint(ball + Vec3(0.3f, 0.0f, 0.3f));  // right of and above the ball
  match.Aim(40.0f);
  // Both parts are 12 pixels, so neither is larger and the tie itself is tested. Above the ball a
  // move to the right is clockwise, which makes the expected turn positive.
  match.world->Drag(1, from, from + Vec2(12.0f, 12.0f), 3);
  // Right of the ball vertical movement counts against the clock; the horizontal part wins.
  InputManager* input = match.world->Find<InputManager>();
  EXPECT_NEAR(HeadingChange(40.0f, CueHeading()),
              12.0f * input->sensitivityTouch * cue().cueRotationSpeed, 0.5f);
}

TEST_F(CueControllerTest, AFingerThatStartsOnThePowerSliderNeverTurnsTheCue) {
  match.world->StepSeconds(0.5f);  // the slider has slid in
  match.Aim(40.0f);
  const Vec2 from = match.SliderRect().Center();
  // Slides sideways off the slider onto the table and round.
  match.world->TouchDown(0, from);
  // The press has to be read while the finger is still on the slider; moved in the same frame, it
  // would be seen first somewhere else.
  match.world->Step();
  for (int i = 1; i <= 10; ++i) {
    match.world->TouchMove(0, from + Vec2(40.0f * float(i), 5.0f * float(i)));
    match.world->Step();
  }
  // Lifted exactly where the tenth move left it, 400 across and 50 up, so the release adds no
  // movement of its own.
  match.world->TouchUp(0, from + Vec2(400.0f, 50.0f));
  match.world->Step();
  EXPECT_NEAR(HeadingChange(40.0f, CueHeading()), 0.0f, 1e-3f);
}

TEST_F(CueControllerTest, ThePulledSliderDrawsTheCueBack) {
  match.world->StepSeconds(0.5f);
  const engine::Rect track = match.SliderRect();
  match.world->TouchDown(0, track.Center());
  match.world->Step();
  // The pull counts from where the finger went down, so starting at the centre and moving 0.6 of
  // the track's height gives a pull of 0.6.
  match.world->TouchMove(0, track.Center() - Vec2(0.0f, 0.6f * track.height));
  match.world->Step();
  // The cue moves back by the pull divided by 1.5: 0.6 gives 0.4 on top of the resting offset.
  EXPECT_NEAR(engine::Distance(cue().transform().position(), cue().CueBallCentre()),
              cue().offsetFromCueBall + 0.6f / 1.5f, 1e-3f);
  EXPECT_TRUE(cue().isActive) << "no shot until the slider is let go";
}

// ---- The shot ----

TEST_F(CueControllerTest, ShotForceRunsFromTheMinimumJustPastTheThresholdToTheMaximum) {
  match.Aim(90.0f);
  const float threshold = match.gameUI->cueSlider->ignoreBelowValue;
  struct Case {
    float value;
    float speed;
  };
  // Power is measured from the threshold, not from zero: with a threshold of 0.1 the halfway value
  // would be 0.55. The speed expected there is half the maximum itself, not the midpoint between
  // minimum and maximum.
  const std::vector<Case> cases = {
      {threshold + 1e-4f, cue().MinStrength()},
      {1.0f, cue().MaxStrength()},
      {threshold + 0.5f * (1.0f - threshold), 0.5f * cue().MaxStrength()},
  };
  for (const Case& c : cases) {
    const Vec3 force = cue().ShotForce(c.value);
    EXPECT_NEAR(engine::Length(force), c.speed, 1e-3f) << c.value;
    EXPECT_NEAR(engine::Dot(engine::Normalize(force), cue().Forward()), 1.0f, 1e-5f);
  }
}

TEST_F(CueControllerTest, SpinIsAboutTheAxisAcrossTheShotAndTheVertical) {
  match.Aim(90.0f);  // along +x: the cue's right is -z
  const float spin = cue().MaxSpin();
  struct Case {
    float value;
    Vec2 pad;
    Vec3 angularVelocity;
  };
  // The vertical part of the pad counts five times as much as the sideways part, and both scale
  // with the power: half power with the pad fully down gives 0.5 * 5 = 2.5 times the maximum spin.
  const std::vector<Case> cases = {
      {1.0f, {0.0f, 1.0f}, {0.0f, 0.0f, -5.0f * spin}},  // above centre: follow, rolling forward
      {1.0f, {0.0f, -1.0f}, {0.0f, 0.0f, 5.0f * spin}},  // below centre: draw
      {0.5f, {0.0f, -1.0f}, {0.0f, 0.0f, 2.5f * spin}},  // scaled by the power
      {1.0f, {1.0f, 0.0f}, {0.0f, -spin, 0.0f}},         // right of centre
      {1.0f, {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},          // centre: no spin at all
  };
  for (const Case& c : cases) {
    const Vec3 w = cue().ShotSpin(c.value, c.pad);
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(w[axis], c.angularVelocity[axis], 1e-3f)
          << "pad " << c.pad.x << "," << c.pad.y << " axis " << axis;
  }
  // Topspin is the roll of a ball moving along the cue: w x (R up) points forward.
  const Vec3 follow = cue().ShotSpin(1.0f, {0.0f, 1.0f});
  // With the shot along +x, follow is (0, 0, -5 spin). Crossed with (0, R, 0) it gives (5 spin R,
  // 0, 0), which points along the shot.
  EXPECT_GT(engine::Dot(engine::Cross(follow, Vec3(0.0f, R, 0.0f)), cue().Forward()), 0.0f);
}

TEST_F(CueControllerTest, HitCueBallChangesItsVelocityAndReplacesItsSpin) {
  engine::RigidBody* body = match.CueBall().rigidBody();
  // An earlier spin about x must be gone after the hit; if spins were added, x would still read 3.
  body->SetAngularVelocity(Vec3(3.0f, 0.0f, 0.0f));
  cue().HitCueBall(Vec3(1.5f, 0.0f, -0.5f), Vec3(0.0f, 2.0f, 0.0f));
  // The ball was at rest, so the change in velocity is the whole velocity. It is read without a
  // step, before the cloth can alter it.
  EXPECT_NEAR(engine::Distance(body->velocity(), Vec3(1.5f, 0.0f, -0.5f)), 0.0f, 1e-4f);
  EXPECT_NEAR(engine::Distance(body->angularVelocity(), Vec3(0.0f, 2.0f, 0.0f)), 0.0f, 1e-4f);
}

TEST_F(CueControllerTest, AReleaseAtTheThresholdMakesNoShotAndTheTurnGoesOn) {
  match.world->StepSeconds(0.5f);
  const int turns = match.match->TurnCount();
  // Exactly the threshold still counts as no pull; ShotForce's lowest case starts just above it.
  match.PullAndRelease(match.gameUI->cueSlider->ignoreBelowValue);
  EXPECT_TRUE(cue().isActive);
  EXPECT_EQ(engine::Length(match.CueBall().rigidBody()->velocity()), 0.0f);
  // Half a second more of frames, so that a turn change that came late would show up too.
  match.world->Step(30);
  EXPECT_EQ(match.match->TurnCount(), turns);
}

TEST_F(CueControllerTest, ThePulledReleaseStrikesWithThePadsSpinAndEndsTheTurn) {
  match.ClearTableBut({});
  // With the other balls gone and the shot along +x, nothing is in the way to disturb the speed
  // read after the release.
  match.Place(0, Vec3(-0.5f, R, 0.0f));
  match.world->StepSeconds(0.5f);
  match.Aim(90.0f);
  match.gameUI->spinKnob->SetKnobPosition({0.0f, 0.0f});
  // Both are kept before the release, so the checks below look at the player and cue that made the
  // shot, whatever the match does next.
  Player* shooter = &match.Current();
  CueController* shooterCue = &cue();
  match.PullAndRelease(0.7f);
  const engine::RigidBody* body = match.CueBall().rigidBody();
  const float expected = engine::Length(shooterCue->ShotForce(0.7f));
  // Measured after the frame's physics: a little has gone to the cloth already.
  EXPECT_NEAR(body->velocity().x, expected, 0.05f * expected);
  EXPECT_NEAR(body->velocity().z, 0.0f, 1e-3f);
  EXPECT_FALSE(shooterCue->isActive) << "the cue goes with the shot";
  EXPECT_EQ(match.match->CurrentPlayer(), shooter) << "the turn is being judged";
}

// ---- Spin controls through the cue ----

TEST_F(CueControllerTest, TheSpinButtonOpensThePadWhoseChoiceMovesBothMarkers) {
  match.world->StepSeconds(0.5f);
  GameUI& ui = *match.gameUI;
  match.world->Tap(ui.spinKnobBtn->bgImg->rectTransform()->screenRect().Center());
  ASSERT_TRUE(ui.spinMenu->IsShown());
  const engine::Rect pad = ui.spinKnob->bgImg->rectTransform()->screenRect();
  // Half the pad's height counts as 1, so 0.4 of the height below the centre reads as -0.8.
  match.world->Tap(pad.Center() + Vec2(0.0f, -0.4f * pad.height));  // low: draw
  EXPECT_FALSE(ui.spinMenu->IsShown()) << "letting go of the pad closes the panel";
  EXPECT_NEAR(ui.spinKnob->Input().y, -0.8f, 1e-3f);
  const engine::Vec2 marker = ui.spinKnobBtn->knobImg->rectTransform()->anchoredPosition;
  const float h = ui.spinKnobBtn->bgImg->rectTransform()->size().y;
  // The button's marker repeats the choice inside its own margin. With a height of 100 and a
  // margin of 0.1 it would sit at -0.8 * 100 * 0.4 = -32.
  EXPECT_NEAR(marker.y, -0.8f * h * (0.5f - ui.spinKnobBtn->margin), 1e-3f);
  // A press on the panel around the pad closes it too, and keeps the choice.
  match.world->Tap(ui.spinKnobBtn->bgImg->rectTransform()->screenRect().Center());
  ASSERT_TRUE(ui.spinMenu->IsShown());
  // A whole pad width from the centre is half a width past the pad's edge, so the press misses the
  // pad and must leave its value alone.
  match.world->Tap(pad.Center() + Vec2(pad.width, 0.0f));
  EXPECT_FALSE(ui.spinMenu->IsShown());
  EXPECT_NEAR(ui.spinKnob->Input().y, -0.8f, 1e-3f);
}

}  // namespace
