// The computer above a beginner: its decisions on tables laid out by hand, played through the
// real match (ball in hand, the turn, the rules' verdict), and the copy of the table it tries its
// shots on.
#include "players/ShotPlanner.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/LaunchOptions.h"
#include "players/PlanningTable.h"
#include "players/Player_AI.h"
#include "ShotWorld.h"

namespace {

using engine::Vec3;
using shottest::R;

// Where the planner's geometry points and the scratch test lays its balls: the foot-right corner
// pocket, and the way into it from the middle of the table.
const Vec3 kCorner(TableBody::PLAY_LENGTH / 2, R, TableBody::PLAY_WIDTH / 2);
const Vec3 kDiagonal = engine::Normalize(Vec3(kCorner.x, 0.0f, kCorner.z));

class ShotPlannerTest : public ::testing::TestWithParam<AiLevel> {
 protected:
  void SetUp() override {
    match = std::make_unique<shottest::ShotWorld>(shottest::ShotWorld::Options{.againstComputer = true});
    // The world sets the launch options of its own; the level is the command line's.
    engine::LaunchOptions::Current().aiLevel = NameOf(GetParam());
    ASSERT_TRUE(match->HoldBeforeTheBreak());
    ai = match->world->Find<Player_AI>();
    ASSERT_NE(ai, nullptr);
    ASSERT_EQ(AiLevelFor(*ai), GetParam());
  }
  void TearDown() override {
    match.reset();
    engine::LaunchOptions::Current().aiLevel.clear();
  }

  // The computer's turn; then the record of the shot it played, once everything is still.
  const Turn& PlayTurn(bool ballInHand = false) {
    match->match->TakeTurn(*ai, ballInHand, false);
    EXPECT_TRUE(match->StepToNextTurn());
    return *match->match->Turns()[match->match->Turns().size() - 2];
  }

  // The table as the computer would find it, for deciding straight from the planner.
  ShotPlanner::Situation Situation() {
    ShotPlanner::Situation s;
    for (int n = 0; n < PlanningTable::BALL_COUNT; ++n) {
      const Vec3 p = match->BallNumber(n).transform().position();
      s.layout.position[static_cast<std::size_t>(n)] = p;
      s.layout.onTable[static_cast<std::size_t>(n)] = p.y > 0.0f;
    }
    s.maxSpeed = ai->CueController()->MaxStrength();
    s.minSpeed = ai->CueController()->MinStrength();
    return s;
  }
  ShotPlanner::Decision Decide(const ShotPlanner::Situation& s, double slice = 0.0) {
    ShotPlanner::Decision d;
    engine::SequenceHandle run = match->match->StartSequence(
        ShotPlanner::DecideCo(s, ShotPlanner::For(GetParam()), d, slice, nullptr));
    // Sliced, a decision takes a frame every few physics steps: some thousands of frames.
    EXPECT_TRUE(match->world->StepUntil([&] { return !run.IsRunning(); }, 100000));
    return d;
  }

  std::unique_ptr<shottest::ShotWorld> match;
  Player_AI* ai = nullptr;
};


TEST_P(ShotPlannerTest, ItTakesAClearStraightPot) {
  match->ClearTableBut({3});
  const Vec3 ball = kCorner - kDiagonal * 0.5f;
  match->Place(3, ball);
  match->Place(0, ball - kDiagonal * 0.6f);
  match->world->Step();
  const Turn& shot = PlayTurn();
  EXPECT_EQ(shot.PocketedBalls(), std::vector<int>{3});
  EXPECT_EQ(match->match->CurrentPlayer(), ai) << "a pot: the computer shoots again";
}

TEST_P(ShotPlannerTest, TheSameTableGivesTheSameDecisionWhetherAtOnceOrOverFrames) {
  match->ClearTableBut({2, 5, 9, 13});
  match->Place(0, Vec3(-0.5f, R, 0.1f));
  match->Place(2, Vec3(0.3f, R, 0.35f));
  match->Place(5, Vec3(0.6f, R, -0.2f));
  match->Place(9, Vec3(-0.2f, R, -0.4f));
  match->Place(13, Vec3(0.9f, R, 0.1f));
  match->world->Step();
  const ShotPlanner::Situation s = Situation();
  const ShotPlanner::Decision first = Decide(s);
  const ShotPlanner::Decision again = Decide(s);
  const ShotPlanner::Decision sliced = Decide(s, 1e-9);  // a frame given back after every look
  for (const ShotPlanner::Decision* d : {&again, &sliced}) {
    EXPECT_EQ(d->direction, first.direction);
    EXPECT_EQ(d->speed, first.speed);
    EXPECT_EQ(d->spin, first.spin);
    EXPECT_EQ(d->simulated, first.simulated);
    EXPECT_EQ(d->expected, first.expected);
  }
  EXPECT_GT(first.simulated, 0);
  EXPECT_LE(first.simulated, ShotPlanner::For(GetParam()).budget);
}

// What a pro is sure of: a club player's arm may still let it down.
class ProShotPlannerTest : public ShotPlannerTest {};

// A ball on the lip with the cue ball straight behind it: a rolling cue ball follows it in. The
// copy of the table says so, and the planner plays a pot that keeps the cue ball on the table
// (the other ball, or this one with draw or a stun).
TEST_P(ProShotPlannerTest, ItLeavesAPotThatScratchesForOneThatDoesNot) {
  const Vec3 lip = kCorner - kDiagonal * 0.15f;
  const Vec3 cue = lip - kDiagonal * 0.6f;
  const Vec3 otherCorner(kCorner.x, R, -kCorner.z);
  const Vec3 other = cue + engine::Normalize(otherCorner - cue) * 0.45f;
  match->ClearTableBut({4, 12});
  match->Place(4, lip);
  match->Place(12, other);
  match->Place(0, cue);
  match->world->Step();

  PlanningTable& copy = PlanningTable::Create({});
  for (float speed : {1.5f, 2.5f}) {
    copy.Start(Situation().layout, {kDiagonal * speed, Vec3(0.0f)});
    while (!copy.Advance(100)) {
    }
    const std::vector<int>& potted = copy.Result().pocketed;
    EXPECT_NE(std::find(potted.begin(), potted.end(), 0), potted.end())
        << "at " << speed << " m/s the cue ball follows ball 4 in";
  }
  engine::Destroy(&copy.sceneObject());

  const Turn& shot = PlayTurn();
  EXPECT_FALSE(shot.IsCueBallPocketed());
  EXPECT_FALSE(shot.PocketedBalls().empty());
  EXPECT_EQ(match->match->CurrentPlayer(), ai) << "a clean pot: the computer shoots again";
}

// Its only ball hidden behind one of the other group's: nothing pots and nothing can be hit
// straight, so it goes off the cushions, and meets its own ball first (no foul).
TEST_P(ProShotPlannerTest, SnookeredItKicksOffTheCushionsToHitItsOwnBall) {
  ai->NetworkballType(BallType::SOLID);
  match->ClearTableBut({3, 10});
  match->Place(0, Vec3(0.0f, R, 0.0f));
  match->Place(10, Vec3(0.45f, R, 0.0f));
  match->Place(3, Vec3(0.8f, R, 0.0f));
  match->world->Step();
  const Turn& shot = PlayTurn();
  ASSERT_FALSE(shot.BallsHitByCueBall().empty());
  EXPECT_EQ(shot.BallsHitByCueBall().front(), 3);
  EXPECT_FALSE(shot.IsCueBallPocketed());
  EXPECT_TRUE(shot.BallsHitRailsAfterContact() || !shot.PocketedBalls().empty());
}

TEST_P(ShotPlannerTest, WithBallInHandItPutsTheCueBallWhereItHasAPot) {
  ai->NetworkballType(BallType::SOLID);
  match->ClearTableBut({5, 14});
  match->Place(5, Vec3(0.35f, R, -0.4f));
  match->Place(14, TableBody::CenterPoint());  // where a beginner would start looking
  match->world->Step();
  const Turn& shot = PlayTurn(true);
  EXPECT_EQ(shot.PocketedBalls(), std::vector<int>{5});
  EXPECT_EQ(shot.BallsHitByCueBall().front(), 5);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShotPlannerTest, ::testing::Values(AiLevel::CLUB, AiLevel::PRO),
                         [](const auto& info) { return NameOf(info.param); });
INSTANTIATE_TEST_SUITE_P(Levels, ProShotPlannerTest, ::testing::Values(AiLevel::PRO),
                         [](const auto& info) { return NameOf(info.param); });


}  // namespace
