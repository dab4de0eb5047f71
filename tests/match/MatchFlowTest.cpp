#include "match/Turn.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioOutput.h"
#include "screens/GameUI.h"
#include "screens/PlayerUI.h"
#include "platform/ui/Image.h"
#include "MatchWorld.h"

namespace matchtest {
namespace {

using engine::Vec3;
const std::string LONG_NAME = "Maximilian Alexander Smith";  // 26 characters
const std::string SHORT_NAME = "Maximilian Alexander";       // its first 20

// Compares clip names in the audio log and adds each match as 0 or 1. MatchWorld clears the log
// when it is constructed, so the count covers the current test's world alone.
int FoulSoundsPlayed() {
  const std::string foul = engine::AudioClips::FoulBuzz()->name;
  int count = 0;
  for (const auto& played : engine::AudioOutput::Log()) count += played.clip == foul;
  return count;
}

bool NearlyAt(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
  return engine::Distance(a, b) <= tolerance;
}

// A break that hits nothing: the opponent then has ball in hand anywhere, on turn 2.
void FoulTheBreak(MatchWorld& m) {
  // An ASSERT that fails here returns from this helper only; the calling test goes on with its
  // next line.
  ASSERT_TRUE(m.StartMatch());
  m.Shoot(Vec3(-1.0f, 0.0f, 0.0f));  // away from the rack, into the head cushion
  ASSERT_TRUE(m.StepToNextTurn());
}

TEST(MatchFlowTest, BreakStartsWithBallInHandOnTheHeadSpot) {
  MatchWorld m;
  PoolManager_Local& match = m.Build();
  ASSERT_TRUE(m.StartMatch());
  EXPECT_TRUE(match.CurrentTurn()->IsBreak());
  EXPECT_EQ(match.CurrentPlayer()->playerId(), "1");
  EXPECT_TRUE(m.Current().HasBallInHand());
  // Ball in hand for the break starts on the head spot; after a foul it starts at the table's
  // centre instead, as the next test shows.
  EXPECT_TRUE(NearlyAt(match.CueBall()->transform().position(), TableBody::HeadSpot()));
}

TEST(MatchFlowTest, IllegalBreakGivesTheOpponentBallInHandAnywhere) {
  MatchWorld m;
  PoolManager_Local& match = m.Build();
  FoulTheBreak(m);

  // A finished turn stays in the list after the next one has started, so the front entry is still
  // the break.
  EXPECT_EQ(match.Turns().front()->GetMoveType(), MoveType::FOUL);
  EXPECT_EQ(match.CurrentPlayer()->playerId(), "2");
  EXPECT_FALSE(match.CurrentTurn()->IsBreak());
  EXPECT_TRUE(m.Current().HasBallInHand());
  EXPECT_TRUE(NearlyAt(match.CueBall()->transform().position(), TableBody::CenterPoint()));
  EXPECT_EQ(FoulSoundsPlayed(), 1);
  m.ShowAllToasts();
  const std::vector<std::string> expected = {"PLAYER 1's turn.", "PLAYER 1 made an illegal break.",
                                             "PLAYER 2 has the ball in hand.", "PLAYER 2's turn."};
  EXPECT_EQ(m.Toasts(), expected);
}

TEST(MatchFlowTest, StillBallsAreJudgedAfterOnePhysicsStep) {
  MatchWorld m;
  PoolManager_Local& match = m.Build();
  ASSERT_TRUE(m.StartMatch());
  // Nothing is moving, so the verdict has no rolling to wait for: a single frame must both judge
  // this turn and start the next.
  m.Current().EndTurn(false);  // no shot at all
  m.world->Step(1);
  EXPECT_EQ(match.TurnCount(), 2);
  EXPECT_EQ(match.Turns().front()->GetMoveType(), MoveType::FOUL);
}

TEST(MatchFlowTest, OpenTablePotAssignsGroupsAndTheShooterGoesOn) {
  MatchWorld m;
  PoolManager_Local& match = m.Build();
  FoulTheBreak(m);
  // Current() follows the turn, so both players are pinned by reference before the shot; the
  // address comparison below then shows that the same player goes on.
  Player& shooter = m.Current();
  Player& other = m.Waiting();

  // The other fourteen balls go to x = 0.95 to 1.16 in rows of four, from z = -0.45 to -0.24. The
  // cue ball is not among those moved and has to be placed separately.
  m.ClearTableBut({3});
  m.Place(3, Vec3(0.0f, R, 0.30f));
  m.Place(0, Vec3(0.0f, R, 0.17f));
  m.Shoot(Vec3(0.0f, 0.0f, 1.2f));  // ball 3 straight into the side pocket at +z
  ASSERT_TRUE(m.StepToNextTurn());

  EXPECT_EQ(match.Turns()[1]->GetMoveType(), MoveType::SCORED);
  EXPECT_EQ(match.Turns()[1]->PocketedBalls(), std::vector<int>{3});
  EXPECT_EQ(&m.Current(), &shooter);
  // A legal pot keeps the turn but gives no ball in hand: the cue ball is played from where it
  // stopped.
  EXPECT_FALSE(m.Current().HasBallInHand());
  EXPECT_EQ(shooter.ballType(), BallType::SOLID);
  EXPECT_EQ(other.ballType(), BallType::STRIPED);

  // Both panels show what each has left, lowest first: solids without the 3, the stripes.
  GameUI& ui = DisplayOf(match);
  PlayerUI& shooterPanel = PanelOf(shooter);
  PlayerUI& otherPanel = PanelOf(other);
  // An assertion rather than an expectation, because the lines below index up to image 6.
  ASSERT_GE(shooterPanel.ballImages.size(), 7u);
  EXPECT_EQ(shooterPanel.ballImages[0]->sprite, ui.GetBallSprite(1));
  // With the 3 gone, balls 1, 2, 4, 5, 6, 7 fill images 0 to 5. Image 2 therefore shows the 4, and
  // image 6 falls to the empty sprite.
  EXPECT_EQ(shooterPanel.ballImages[2]->sprite, ui.GetBallSprite(4));
  EXPECT_EQ(shooterPanel.ballImages[6]->sprite, ui.GetEmptyBallSprite());
  EXPECT_EQ(otherPanel.ballImages[0]->sprite, ui.GetBallSprite(9));

  m.ShowAllToasts();
  // The whole list is compared, so the order counts too: the group is announced after the pot and
  // before the shooter's second turn message.
  const std::vector<std::string> expected = {
      "PLAYER 1's turn.", "PLAYER 1 made an illegal break.", "PLAYER 2 has the ball in hand.",
      "PLAYER 2's turn.", "PLAYER 2 takes SOLIDS.",          "PLAYER 2's turn."};
  EXPECT_EQ(m.Toasts(), expected);
}

TEST(MatchFlowTest, MissingEveryBallGivesTheOpponentBallInHand) {
  MatchWorld m;
  PoolManager_Local& match = m.Build();
  FoulTheBreak(m);
  m.Place(0, TableBody::CenterPoint());
  m.Shoot(Vec3(-0.8f, 0.0f, 0.2f));  // at the empty head cushion
  ASSERT_TRUE(m.StepToNextTurn());

  EXPECT_EQ(match.Turns()[1]->GetMoveType(), MoveType::FOUL);
  // The cue ball's own cushion contact is recorded even though it struck no ball.
  EXPECT_EQ(match.Turns()[1]->CushionedBalls(), std::vector<int>{0});
  // A rail reached without an earlier ball contact does not count here, although the cue ball did
  // touch a cushion.
  EXPECT_FALSE(match.Turns()[1]->BallsHitRailsAfterContact());
  EXPECT_EQ(match.CurrentPlayer()->playerId(), "1");
  EXPECT_TRUE(m.Current().HasBallInHand());
  m.ShowAllToasts();
  const auto toasts = m.Toasts();
  // Keeps the last three messages and so drops those of the break. Stepping back from the end
  // needs at least three toasts in the list.
  const std::vector<std::string> last(toasts.end() - 3, toasts.end());
  const std::vector<std::string> expected = {"Cue ball did not strike another ball.",
                                             "PLAYER 1 has the ball in hand.", "PLAYER 1's turn."};
  EXPECT_EQ(last, expected);
}

TEST(MatchFlowTest, ObjectBallContactsDoNotChangeTheFirstBallHit) {
  MatchWorld m;
  PoolManager_Local& match = m.Build();
  FoulTheBreak(m);
  m.ClearTableBut({5, 12});
  // The three balls lie on the line z = 0, with the cue ball at x = -0.2, the 5 at -0.4 and the 12
  // at -0.6. A shot along -x must reach the 5 first.
  m.Place(5, Vec3(-0.4f, R, 0.0f));
  m.Place(12, Vec3(-0.6f, R, 0.0f));
  m.Place(0, Vec3(-0.2f, R, 0.0f));
  m.Shoot(Vec3(-1.5f, 0.0f, 0.0f));  // cue ball into 5, 5 into 12
  ASSERT_TRUE(m.StepToNextTurn());
  // The contact between 5 and 12 must not get in ahead of the cue ball's own first contact.
  EXPECT_EQ(match.Turns()[1]->BallsHitByCueBall().front(), 5);
  EXPECT_TRUE(match.Turns()[1]->BallsHitRailsAfterContact());
}

// A shot often leaves the cue ball at rest against an object ball (a break nearly always does);
// struck into it at the next turn, that ball is the first one hit, although the two never parted.
TEST(MatchFlowTest, ACueBallLeftAgainstABallHitsItWhenStruckIntoItNextTurn) {
  MatchWorld m;
  PoolManager_Local& match = m.Build();
  FoulTheBreak(m);
  m.ClearTableBut({3, 4});
  m.Place(3, Vec3(0.0f, R, 0.30f));
  m.Place(4, Vec3(0.5f, R, 0.0f));
  m.Place(0, Vec3(0.0f, R, 0.17f));
  m.Shoot(Vec3(0.0f, 0.0f, 1.2f));  // ball 3 into the side pocket: the shooter goes on
  m.world->Step(10);
  m.Place(0, Vec3(0.5f, R, -2.0f * R + 1e-5f));  // comes to rest against 4 in this turn
  ASSERT_TRUE(m.StepToNextTurn());
  ASSERT_EQ(match.Turns()[1]->GetMoveType(), MoveType::SCORED);

  m.Shoot(Vec3(0.0f, 0.0f, 1.2f));
  ASSERT_TRUE(m.StepToNextTurn());
  EXPECT_EQ(match.Turns()[2]->BallsHitByCueBall(), std::vector<int>{4});
  EXPECT_NE(match.Turns()[2]->GetMoveType(), MoveType::FOUL);
}

TEST(MatchFlowTest, PocketedCueBallHoldsTheVerdictUntilParkedAndIsRestoredNextTurn) {
  MatchWorld m;
  PoolManager_Local& match = m.Build();
  FoulTheBreak(m);
  // An empty keep list moves all fifteen object balls away, so nothing stands between the cue ball
  // and the pocket.
  m.ClearTableBut({});
  m.Place(0, Vec3(0.0f, R, 0.35f));
  m.Shoot(Vec3(0.0f, 0.0f, 1.0f));  // straight into the side pocket at +z

  // The far-off point where a pocketed cue ball waits for the next turn. It has to agree with the
  // position the match code uses.
  const Vec3 parked(1000.0f, 1000.0f, 1000.0f);
  bool seenParked = false;
  const int before = match.TurnCount();
  // Steps with its own condition instead of StepToNextTurn, because the parked position has to be
  // caught while the turn is still open. The limit of 1800 frames is thirty seconds.
  ASSERT_TRUE(m.world->StepUntil(
      [&] {
        // Tested before the position, so a cue ball first seen parked when the new turn has
        // already begun does not count.
        if (match.TurnCount() > before) return true;
        seenParked = seenParked || NearlyAt(match.CueBall()->transform().position(), parked);
        return false;
      },
      60 * 30));
  EXPECT_TRUE(seenParked) << "the verdict came before the cue ball was parked";

  Ball& cueBall = *match.CueBall();
  // Coming back takes more than a new position: the cue ball must have its own layer and gravity
  // again for the shot further down.
  EXPECT_EQ(cueBall.sceneObject().layer, TableBody::CUE_BALL_LAYER);
  EXPECT_TRUE(cueBall.rigidBody()->useGravity());
  EXPECT_TRUE(m.Current().HasBallInHand());
  EXPECT_TRUE(NearlyAt(cueBall.transform().position(), TableBody::CenterPoint()));
  m.ShowAllToasts();
  const auto toasts = m.Toasts();
  const std::vector<std::string> last(toasts.end() - 3, toasts.end());
  const std::vector<std::string> expected = {"PLAYER 2 potted the cue ball.",
                                             "PLAYER 1 has the ball in hand.", "PLAYER 1's turn."};
  EXPECT_EQ(last, expected);

  // Back in play: it rolls on the cloth and stays on it.
  m.Shoot(Vec3(0.0f, 0.0f, -0.5f));
  // Thirty frames are half a second, in which a ball at 0.5 units per second covers at most 0.25.
  // The bound of -0.05 leaves room for it to slow down.
  m.world->Step(30);
  EXPECT_NEAR(cueBall.transform().position().y, R, 2e-3f);
  EXPECT_LT(cueBall.transform().position().z, -0.05f);
}

// A cue ball that drops into a pocket after the verdict, or during a turn before its shot, is
// parked far above the table: struck there it would fly on for ever, with the match waiting for
// it. A turn that starts with it there gives it in hand, back on the bed; a shot at it is not
// played.
TEST(MatchFlowTest, ACueBallParkedOffTheTableIsInHandAtTheTurnsStartAndIsNeverShot) {
  MatchWorld m;
  PoolManager_Local& match = m.Build();
  FoulTheBreak(m);
  const Vec3 parked(1000.0f, 1000.0f, 1000.0f);
  auto park = [&] {
    m.Place(0, parked);
    match.CueBall()->rigidBody()->SetUseGravity(false);
  };

  park();
  match.TakeTurn(m.Waiting(), false, false);
  EXPECT_TRUE(m.Current().HasBallInHand());
  EXPECT_TRUE(NearlyAt(match.CueBall()->transform().position(), TableBody::CenterPoint()));

  park();
  m.Current().CueController()->HitCueBall(Vec3(0.0f, 0.0f, 1.0f), Vec3(0.0f));
  m.world->Step(10);
  EXPECT_TRUE(NearlyAt(match.CueBall()->transform().position(), parked)) << "the shot was played";
}

TEST(MatchFlowTest, PocketedObjectBallsDoNotHoldTheVerdictAndLieSideBySideInTheTray) {
  MatchWorld m;
  PoolManager_Local& match = m.Build();
  FoulTheBreak(m);
  const Vec3 trayEnd = match.BallCollectorNodes().back()->position();

  // Two balls dropped straight into two pockets, then the turn ends without a shot.
  const auto pockets = TableBody::PocketPositions();
  m.Place(9, Vec3(pockets[4].x, 0.02f, pockets[4].z - 0.03f));
  m.Place(10, Vec3(pockets[5].x + 0.0f, 0.02f, pockets[5].z + 0.03f));
  // Gives the pockets one frame with the balls in them while the turn is still open, so that both
  // are counted in it.
  m.world->Step(1);
  m.Current().EndTurn(false);
  ASSERT_TRUE(m.StepToNextTurn());
  EXPECT_EQ(match.Turns()[1]->PocketedBalls().size(), 2u);
  // Read straight after the verdict, before any more frames. A ball turns kinematic once it has
  // come to rest in the tray, so one that is not kinematic is still on its way.
  const bool stillRolling =
      !m.BallNumber(9).rigidBody()->isKinematic() || !m.BallNumber(10).rigidBody()->isKinematic();
  EXPECT_TRUE(stillRolling) << "the verdict waited for the pocketed balls";

  ASSERT_TRUE(m.world->StepUntil(
      [&] {
        return m.BallNumber(9).rigidBody()->isKinematic() &&
               m.BallNumber(10).rigidBody()->isKinematic();
      },
      60 * 10));
  Vec3 a = m.BallNumber(9).transform().position();
  Vec3 b = m.BallNumber(10).transform().position();
  if (a.z > b.z) std::swap(a, b);  // whichever arrived first lies at the far end
  EXPECT_TRUE(NearlyAt(a, trayEnd));
  // The centres lie 2.1 radii apart, which leaves a gap of a tenth of a radius between the two
  // balls.
  EXPECT_TRUE(NearlyAt(b, trayEnd + Vec3(0.0f, 0.0f, 2.0f * R * 1.05f)));
  EXPECT_EQ(m.BallNumber(9).sceneObject().layer, 0);
}

TEST(MatchFlowTest, AtTenFramesASecondPocketedBallsStillParkAndReachTheTray) {
  // Each frame is 0.1 s, six times the default, so a rolling ball moves much further between two
  // looks at its position.
  MatchWorld m(0.1f);
  PoolManager_Local& match = m.Build();
  FoulTheBreak(m);
  const Vec3 trayEnd = match.BallCollectorNodes().back()->position();
  const auto pockets = TableBody::PocketPositions();
  m.ClearTableBut({9});
  m.Place(9, Vec3(pockets[4].x, 0.02f, pockets[4].z - 0.03f));
  m.Place(0, Vec3(0.0f, R, 0.35f));
  m.Shoot(Vec3(0.0f, 0.0f, 1.0f));  // a scratch in the side pocket at +z

  // The verdict needs the cue ball parked at the end of its pocket roll; within twenty
  // seconds of game time it must have come.
  ASSERT_TRUE(m.StepToNextTurn(10 * 20)) << "the cue ball never parked";
  EXPECT_TRUE(match.Turns()[1]->IsCueBallPocketed());
  EXPECT_EQ(match.Turns()[1]->GetMoveType(), MoveType::FOUL);
  // Frame limits depend on the frame step: 200 frames of 0.1 s are twenty seconds here, but would
  // be little over three at the default step.
  ASSERT_TRUE(
      m.world->StepUntil([&] { return m.BallNumber(9).rigidBody()->isKinematic(); }, 10 * 20));
  // Ball 9 is the only one in the tray, so it takes the end place itself with no spacing added.
  EXPECT_TRUE(NearlyAt(m.BallNumber(9).transform().position(), trayEnd));
}

TEST(MatchFlowTest, TimeFoulGivesTheOpponentBallInHandWithTwoMessages) {
  MatchWorld m;
  PoolManager_Local& match = m.Build();
  // Stops short of StartMatch: the time limit and the name must be set in the half second between
  // both players being ready and the break, or the first turn would start without them.
  ASSERT_TRUE(m.StepUntilReady());
  m.SetTimePerMove(1.5f);
  match.Players()[0]->HandleNameChange(LONG_NAME);
  ASSERT_TRUE(m.world->StepUntil([&] { return match.TurnCount() == 1; }, 120));
  const int foulsBefore = FoulSoundsPlayed();

  // The limit of 180 frames is three seconds, twice the time allowed for the move.
  ASSERT_TRUE(m.StepToNextTurn(60 * 3));
  // Running out of time ends the turn without a verdict on the balls, so the foul shows in the
  // sound, the messages and the ball in hand instead.
  EXPECT_FALSE(match.Turns().front()->IsJudged());
  EXPECT_EQ(FoulSoundsPlayed(), foulsBefore + 1);
  EXPECT_EQ(match.CurrentPlayer()->playerId(), "2");
  EXPECT_TRUE(m.Current().HasBallInHand());
  EXPECT_TRUE(NearlyAt(match.CueBall()->transform().position(), TableBody::CenterPoint()));
  m.ShowAllToasts();
  const std::vector<std::string> expected = {SHORT_NAME + "'s turn.",
                                             SHORT_NAME + " ran out of time.",
                                             "PLAYER 2 has the ball in hand.", "PLAYER 2's turn."};
  const auto toasts = m.Toasts();
  ASSERT_GE(toasts.size(), expected.size());
  // With 1.5 s per move, later turns can also run out during the sixteen seconds of ShowAllToasts,
  // so only the first four messages are compared.
  EXPECT_EQ(std::vector<std::string>(toasts.begin(), toasts.begin() + 4), expected);
}

TEST(MatchFlowTest, NoTimeAtAllLosesTheTurnAtTheEndOfItsFirstFrame) {
  MatchWorld m;
  PoolManager_Local& match = m.Build();
  ASSERT_TRUE(m.StepUntilReady());
  m.SetTimePerMove(0.0f);
  ASSERT_TRUE(m.world->StepUntil([&] { return match.TurnCount() == 1; }, 120));
  // The frame that started the break has ended it: no ball in hand or cue left behind.
  Player& first = Player::Of(*match.Players()[0]);
  EXPECT_FALSE(first.HasBallInHand());
  EXPECT_FALSE(first.CueController()->isActive);
  // Both players have zero time, so the test steps a single frame and looks at once, while the
  // second turn is still the latest.
  m.world->Step(1);
  EXPECT_EQ(match.TurnCount(), 2);
  EXPECT_EQ(match.CurrentPlayer(), match.Players()[1].get());
  EXPECT_FALSE(first.HasBallInHand());
}

TEST(MatchFlowTest, ConcludeGameActsOnce) {
  MatchWorld m;
  PoolManager_Local& match = m.Build();
  ASSERT_TRUE(m.StartMatch());
  Player& winner = Player::Of(*match.Players()[1]);
  winner.HandleNameChange(LONG_NAME);
  // The first call decides the result. The repeat and the later call for a draw must add no
  // message.
  match.ConcludeGame(&winner);
  match.ConcludeGame(&winner);
  match.ConcludeGame(nullptr);
  EXPECT_TRUE(match.IsGameConcluded());
  m.ShowAllToasts();
  const auto toasts = m.Toasts();
  // The win message carries all 26 characters of the name, unlike the turn messages, which cut it
  // to twenty.
  EXPECT_EQ(std::count(toasts.begin(), toasts.end(), LONG_NAME + " wins!"), 1);
  EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "Game is draw!"), 0);
}

TEST(MatchFlowTest, ConcludeGameWithoutWinnerIsADraw) {
  MatchWorld m;
  PoolManager_Local& match = m.Build();
  ASSERT_TRUE(m.StartMatch());
  // A null winner stands for a draw.
  match.ConcludeGame(nullptr);
  m.ShowAllToasts();
  EXPECT_EQ(m.Toasts().back(), "Game is draw!");
}

}  // namespace
}  // namespace matchtest
