/*
 * Lets the computer player take turns on laid-out tables and checks which balls it considers, how
 * it sweeps the cue round to find a shot, and when it strikes or gives up. The match is held
 * before the break, so a test can place balls, change the rules' state and only then hand over the
 * turn. A turn waits, sweeps once for a pot, and on a second sweep settles for the first ball it
 * may hit. Switching off the pocket detectors takes away the pots, which is how tests reach the
 * later stages.
 */
#include "players/Player_AI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/Table.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/PlayerTemplates.h"
#include "ShotWorld.h"

namespace {

using engine::Vec3;
using shottest::R;

// A match against the computer, held before the break so that each test can lay out a table and
// give the computer a turn of its own.
class PlayerAITest : public ::testing::Test {
 protected:
  shottest::ShotWorld match{{.againstComputer = true}};
  // Found in the world rather than created here; the world owns it, and SetUp fails if there is
  // none.
  Player_AI* ai = nullptr;

  void SetUp() override {
    ASSERT_TRUE(match.HoldBeforeTheBreak());
    ai = match.world->Find<Player_AI>();
    ASSERT_NE(ai, nullptr);
  }
  // The computer's own cue, not the match's current one, which may belong to the other player.
  CueController& cue() { return *ai->CueController(); }
  // The computer's turn, as the match gives it after a shot of the other player.
  void GiveTurn(bool ballInHand = false) { match.match->TakeTurn(*ai, ballInHand, false); }
  // Without active detectors a ball's path cannot end on one, so the search finds no pot and keeps
  // going.
  void RemovePocketDetectors() {
    for (engine::SceneObject* d : engine::FindObjectsWithTag(Player_AI::POCKET_DETECTOR_TAG))
      d->SetActive(false);
  }
  // Game time from now until the cue ball is struck.
  float SecondsUntilTheStrike(float limit = 40.0f) {
    const double start = engine::Time::time;
    // The limit is turned into frames at 60 a second, so the default of 40 seconds allows 2400.
    // The cue ball must be at rest on entry, or its old motion would pass for the strike. With no
    // strike the result is about the limit itself.
    match.world->StepUntil(
        [&] { return engine::Length(match.CueBall().rigidBody()->velocity()) > 0.0f; },
        static_cast<int>(limit * 60.0f));
    return static_cast<float>(engine::Time::time - start);
  }
};

TEST_F(PlayerAITest, ItIsTheBotWithASemiTransparentCueOfTheProfilesChoice) {
  EXPECT_EQ(ai->playerName(), "BOT");
  EXPECT_EQ(ai->playerId(), "2");
  EXPECT_FLOAT_EQ(cue().cueSpriteRenderer->color.a, cue().disabledOpacity);
  // The computer has no cue choice of its own: its strength must match that of the first player's
  // cue.
  EXPECT_FLOAT_EQ(cue().MaxStrength(),
                  Player::Of(*match.match->Players().front()).CueController()->MaxStrength());
}

TEST_F(PlayerAITest, CandidatesOnAnOpenTableFollowTheGroupPocketedMore) {
  // Each turn pockets more; the count is over every turn so far.
  struct Case {
    std::vector<int> pocketed;    // in this turn
    std::vector<bool> candidate;  // for balls 3 (solid), 11 (stripe) and 8
  };
  // The order matters because pocketed balls add up over the turns: 0-0, then 2 solids to 1
  // stripe, 2 to 3, and 3 each. A lead leaves only that group as candidates; level counts allow
  // both groups and the 8.
  const std::vector<Case> cases = {
      {{}, {true, true, true}},
      {{1, 2, 9}, {true, false, false}},  // 2 solids, 1 stripe
      {{10, 12}, {false, true, false}},   // 2 solids, 3 stripes
      {{4}, {true, true, true}},          // 3 each
  };
  for (const Case& c : cases) {
    GiveTurn();
    Turn* turn = match.match->CurrentTurn();
    // Only the turn's record is changed. The balls stay on the table, so any difference in the
    // answers comes from the counts.
    for (int n : c.pocketed) turn->AddToPocketedBalls(n);
    std::vector<bool> got;
    for (int n : {3, 11, 8}) got.push_back(ai->IsCandidate(match.BallNumber(n)));
    EXPECT_EQ(got, c.candidate) << c.pocketed.size() << " pocketed";
    ai->EndTurn(false);
    // Stops what the match would run after the turn, so that the next GiveTurn is not mixed up
    // with it.
    match.match->StopAllSequences();
  }
}

TEST_F(PlayerAITest, TheSweepSlowsOnCandidatesOnly) {
  // A pot found on ball 11 could end the search before the speed is read.
  RemovePocketDetectors();
  match.ClearTableBut({3, 11});
  match.Place(0, Vec3(-0.4f, R, 0.0f));
  match.Place(3, Vec3(0.3f, R, 0.3f));
  match.Place(11, Vec3(0.3f, R, -0.3f));
  match.world->Step();
  struct Case {
    int aimedAt;
    float speed;
  };
  // More stripes than solids pocketed: solids are passed over at the normal speed.
  for (const Case& c :
       {Case{3, ai->cueRotationSpeedNormal}, Case{11, ai->cueRotationSpeedAccuracy}}) {
    // Points the cue at the ball before the turn starts, so that the sweep begins on it.
    match.Aim(cue(), shottest::Heading(match.BallNumber(c.aimedAt).transform().position() -
                                       match.CueBall().transform().position()));
    GiveTurn();
    // Two stripes and no solids make 11 a candidate and 3 not. The second round adds the same
    // balls again, which leaves stripes in the lead.
    for (int n : {9, 10}) match.match->CurrentTurn()->AddToPocketedBalls(n);
    // Long enough for the search to be running, and short enough for the sweep to be still on the
    // ball it began on.
    match.world->StepSeconds(1.0f);
    match.world->Step(2);
    ASSERT_TRUE(ai->ShouldFindTarget());
    EXPECT_FLOAT_EQ(ai->CueRotationSpeed(), c.speed) << "aimed at " << c.aimedAt;
    ai->EndTurn(false);
    match.match->StopAllSequences();
  }
}

TEST_F(PlayerAITest, WithAGroupTheCandidatesAreTheBallsTheRulesAllow) {
  ai->NetworkballType(BallType::STRIPED);
  EXPECT_FALSE(ai->IsCandidate(match.BallNumber(3)));
  EXPECT_TRUE(ai->IsCandidate(match.BallNumber(11)));
  // The 8 is not allowed yet, as the stripes are still on the table.
  EXPECT_FALSE(ai->IsCandidate(match.BallNumber(8)));
}

TEST_F(PlayerAITest, TheBreakGoesStraightAtTheRackTwoSecondsIn) {
  // Called directly because GiveTurn passes false as the last argument, and this turn has to be
  // the break.
  match.match->TakeTurn(*ai, true, true);
  EXPECT_NEAR(engine::Distance(match.CueBall().transform().position(), TableBody::HeadSpot()), 0.0f,
              1e-4f)
      << "placed on the head spot at once";
  const float waited = SecondsUntilTheStrike();
  EXPECT_NEAR(waited, 2.0f, 1.5f / 60.0f);
  const Vec3 v = match.CueBall().rigidBody()->velocity();
  // The break uses at least 80 percent of the range above the minimum: with strengths from 1 to 6
  // that would be 1 + 0.8 * 5 = 5.
  const float low = cue().MinStrength() + 0.8f * (cue().MaxStrength() - cue().MinStrength());
  EXPECT_GE(engine::Length(v), low * 0.97f) << "a frame of cloth has slowed it a little";
  EXPECT_LE(engine::Length(v), cue().MaxStrength());
  // Dividing by the speed leaves the sine of the angle to the table's long axis, so the check does
  // not depend on how hard the shot was.
  EXPECT_NEAR(v.z / engine::Length(v), 0.0f, 1e-3f) << "along the table, at the foot spot";
  EXPECT_GT(v.x, 0.0f);
  EXPECT_FALSE(cue().isActive);
}

TEST_F(PlayerAITest, ItFindsAndPlaysAPotOnAnOpenTable) {
  match.ClearTableBut({11});
  match.Place(0, Vec3(0.55f, R, 0.05f));
  match.Place(11, Vec3(1.0f, R, 0.38f));  // a short, gentle cut into the far right corner
  match.world->Step();
  GiveTurn();
  const float waited = SecondsUntilTheStrike();
  // Two seconds of waiting plus the time of one full turn at the normal speed.
  EXPECT_LT(waited, 2.0f + 360.0f / ai->cueRotationSpeedNormal) << "found within the first sweep";
  // The line it chose: the cue ball meets ball 11, which runs on into a pocket's detector.
  engine::RaycastHit first, run;
  const Vec3 from = match.CueBall().transform().position();
  // Repeats the cue ball's path with a sphere of its own radius, so the first hit is the ball the
  // shot will meet.
  ASSERT_TRUE(engine::Physics::SphereCast(
      from, R, engine::Normalize(match.CueBall().rigidBody()->velocity()), first));
  EXPECT_EQ(first.collider->sceneObject().GetComponent<Ball>(), &match.BallNumber(11));
  // The hit normal points back at the cue ball. Its opposite is the line through both centres,
  // along which the struck ball leaves.
  ASSERT_TRUE(engine::Physics::SphereCast(first.point, R, -first.normal, 50.0f,
                                          engine::Physics::kDefaultRaycastLayers, true, run));
  EXPECT_TRUE(run.collider->sceneObject().CompareTag(Player_AI::POCKET_DETECTOR_TAG));
  ASSERT_TRUE(match.StepToNextTurn());
  // The next turn has already been added at the end of the list, so the shot just played is the
  // second from last.
  const Turn& shot = *match.match->Turns()[match.match->Turns().size() - 2];
  EXPECT_EQ(shot.PocketedBalls(), std::vector<int>{11});
  EXPECT_EQ(match.match->CurrentPlayer(), ai) << "a pot: the computer shoots again";
}

TEST_F(PlayerAITest, WithNoPotInAWholeSweepTheSecondTakesTheFirstCandidate) {
  RemovePocketDetectors();
  ai->NetworkballType(BallType::SOLID);
  match.ClearTableBut({4, 12});
  match.Place(0, Vec3(-0.4f, R, 0.0f));
  match.Place(4, Vec3(0.4f, R, 0.25f));
  match.Place(12, Vec3(0.4f, R, -0.25f));  // not its group: never taken in the second sweep
  match.world->Step();
  // Seconds for one full circle: at 60 degrees a second it would be 6.
  const float sweep = 360.0f / ai->cueRotationSpeedNormal;
  GiveTurn();
  const float waited = SecondsUntilTheStrike();
  // Later than a whole sweep after the wait, which shows that the first sweep ended without a
  // shot.
  EXPECT_GT(waited, 2.0f + sweep);
  ASSERT_TRUE(match.StepToNextTurn());
  const Turn& shot = *match.match->Turns()[match.match->Turns().size() - 2];
  ASSERT_FALSE(shot.BallsHitByCueBall().empty());
  EXPECT_EQ(shot.BallsHitByCueBall().front(), 4);
}

TEST_F(PlayerAITest, ASearchLongerThanTheTimerEndsInATimeFoulWithoutAShot) {
  RemovePocketDetectors();
  match.ClearTableBut({4});
  match.Place(0, Vec3(-0.4f, R, 0.0f));
  match.Place(4, Vec3(0.4f, R, 0.25f));
  match.world->Step();
  // Three seconds outlast the initial wait but cut the search short, since no pot can be found to
  // end it.
  cue().SetMaxTimePerMove(3.0f);
  GiveTurn();
  match.world->StepSeconds(3.2f);
  EXPECT_FALSE(ai->ShouldFindTarget()) << "the timer ended the search";
  EXPECT_FALSE(ai->IsTakingTurn());
  EXPECT_EQ(engine::Length(match.CueBall().rigidBody()->velocity()), 0.0f);
  // Time for the foul to be announced. The list is searched for the one text, so other messages do
  // not matter.
  match.world->StepSeconds(4.0f);
  const std::vector<std::string> toasts = match.Toasts();
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), "BOT ran out of time."), toasts.end());
}

TEST_F(PlayerAITest, BallInHandAfterAFoulGoesToTheCentreOrTheFirstFreePlaceBeyondIt) {
  match.ClearTableBut({6});
  // The ball sits exactly on the spot where the cue ball would go, so that place is taken.
  match.Place(6, TableBody::CenterPoint());
  match.world->Step();
  GiveTurn(true);
  // Two radii would make the balls touch; the offset adds a small gap. With an offset of 0.1 the
  // centres would be 2.2 R apart, along +z.
  const Vec3 expected =
      TableBody::CenterPoint() + Vec3(0.0f, 0.0f, 2.0f * R * (1.0f + ai->collisionCheckOffset));
  // Read without a step, so the cue ball has to be placed as the turn is given.
  EXPECT_NEAR(engine::Distance(match.CueBall().transform().position(), expected), 0.0f, 1e-4f);
}

}  // namespace
