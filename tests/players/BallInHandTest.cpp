#include "match/MatchWorld.h"
#include "players/CueController.h"
#include "screens/GameUI.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace matchtest {
namespace {

using engine::Vec2;
using engine::Vec3;
constexpr float R = TableBody::BALL_RADIUS;
constexpr float HALF_LENGTH = TableBody::PLAY_LENGTH / 2.0f;
constexpr float HALF_WIDTH = TableBody::PLAY_WIDTH / 2.0f;

// The cloth a pocket's opening takes, seen from above: for a corner pocket the triangle between
// the corner where the two cushion noses would meet and the noses of its two jaws; for a side
// pocket its mouth along the cushion's nose line.
std::vector<Vec2> Mouth(int pocket) {
  const Vec3 at = TableBody::PocketPositions()[static_cast<std::size_t>(pocket)];
  const Vec2 corner(at.x, at.z);
  if (pocket >= 4)
    return {corner - Vec2(TableBody::SIDE_MOUTH / 2.0f, 0.0f),
            corner + Vec2(TableBody::SIDE_MOUTH / 2.0f, 0.0f)};
  const float jaw = TableBody::CORNER_MOUTH / std::sqrt(2.0f);  // each nose from the corner
  const Vec2 inward(at.x > 0.0f ? -1.0f : 1.0f, at.z > 0.0f ? -1.0f : 1.0f);
  return {corner, corner + Vec2(0.0f, inward.y * jaw), corner + Vec2(inward.x * jaw, 0.0f)};
}

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const Vec2 ap = p - a;
  const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
  return engine::Length(p - (a + ab * t));
}

// How far a ball's centre is from the physical mouth: 0 inside it.
float DistanceToMouth(const Vec2& p, int pocket) {
  const std::vector<Vec2> shape = Mouth(pocket);
  float nearest = DistanceToSegment(p, shape.front(), shape.back());
  for (std::size_t i = 1; i < shape.size(); ++i)
    nearest = std::min(nearest, DistanceToSegment(p, shape[i - 1], shape[i]));
  if (shape.size() == 3) {
    // Inside the triangle when on the same side of all three edges.
    auto side = [&](Vec2 a, Vec2 b) {
      return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    };
    const float s0 = side(shape[0], shape[1]), s1 = side(shape[1], shape[2]),
                s2 = side(shape[2], shape[0]);
    if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return 0.0f;
  }
  return nearest;
}

// The hole the table's picture draws (1 mm to the picture's unit): a corner's 64 mm across its
// radius, centred 14 mm out from the corner along both cushions; a side pocket's 60 mm, 24 mm out.
float DistanceToHole(const Vec2& p, int pocket) {
  const Vec3 at = TableBody::PocketPositions()[static_cast<std::size_t>(pocket)];
  const bool corner = pocket < 4;
  const float out = corner ? 0.014f : 0.024f;
  const Vec2 centre(at.x + (corner ? std::copysign(out, at.x) : 0.0f),
                    at.z + std::copysign(out, at.z));
  return std::max(0.0f, engine::Length(p - centre) - (corner ? 0.064f : 0.060f));
}

// How far a ball's centre is from the pocket's opening, the drawn hole included: 0 inside it.
float DistanceToOpening(const Vec3& centre, int pocket) {
  const Vec2 p(centre.x, centre.z);
  return std::min(DistanceToMouth(p, pocket), DistanceToHole(p, pocket));
}

bool Within(const Vec3& p, const engine::Bounds& area) {
  const float eps = 1e-4f;
  return p.x >= area.Min().x - eps && p.x <= area.Max().x + eps && p.z >= area.Min().z - eps &&
         p.z <= area.Max().z + eps;
}

class BallInHandTest : public ::testing::Test {
 protected:
  // The break: ball in hand behind the head string, with the table cleared around the head.
  void StartBreak() {
    match = &m.Build();
    ASSERT_TRUE(m.StartMatch());
    m.ClearTableBut({});
    m.world->Step(1);
  }
  Ball& Cue() { return *match->CueBall(); }
  Vec3 CuePosition() { return Cue().transform().position(); }
  Player& Shooter() { return m.Current(); }
  bool Shown(const char* name) { return engine::Find(name) != nullptr; }

  // A finger down at `from`, moved in steps to `to`, then lifted: one frame per event.
  void Drag(const Vec3& from, const Vec3& to, int moves = 10) {
    m.world->Drag(0, m.ScreenPoint(from), m.ScreenPoint(to), moves);
  }

  MatchWorld m;
  PoolManager_Local* match = nullptr;
};

TEST_F(BallInHandTest, FirstPlacementStepsAlongZUntilTheSpotIsFree) {
  match = &m.Build();
  ASSERT_TRUE(m.StepUntilReady());
  const Vec3 head = TableBody::HeadSpot();
  m.Place(5, head);
  m.Place(6, head + Vec3(0.0f, 0.0f, 2.0f * R));
  ASSERT_TRUE(m.world->StepUntil([&] { return match->TurnCount() == 1; }, 120));
  // 2.3 radii is still on ball 6; 4.6 radii is clear of both.
  EXPECT_LT(engine::Distance(CuePosition(), head + Vec3(0.0f, 0.0f, 4.6f * R)), 1e-4f);
}

TEST_F(BallInHandTest, OnTheBreakTheBallIsDraggedWithinTheHeadStringAreaWhileItsMarkingShows) {
  StartBreak();
  const engine::Bounds area = TableBody::HeadStringAreaBounds();
  EXPECT_TRUE(Shown("BallInHandIndicator"));
  EXPECT_FALSE(Shown("HeadStringArea"));

  const Vec3 start = CuePosition();
  const Vec3 beyond(0.4f, R, 0.1f);  // past the head string, towards the rack
  m.world->TouchDown(0, m.ScreenPoint(start));
  m.world->Step(1);
  EXPECT_TRUE(Shown("HeadStringArea"));
  EXPECT_TRUE(Shown("CueBallIndicator"));
  EXPECT_FALSE(Shown("BallInHandIndicator")) << "the hint goes at the first touch";
  EXPECT_FALSE(Shooter().CueController()->isActive);
  EXPECT_FALSE(DisplayOf(*match).ControlsEnabled());
  for (int i = 1; i <= 10; ++i) {
    m.world->TouchMove(0, m.ScreenPoint(start + (beyond - start) * (float(i) / 10.0f)));
    m.world->Step(1);
  }
  EXPECT_NEAR(CuePosition().x, area.Max().x, 1e-3f);
  EXPECT_NEAR(CuePosition().z, 0.1f, 2e-3f);
  EXPECT_NEAR(CuePosition().y, start.y, 1e-3f);

  m.world->TouchUp(0, m.ScreenPoint(beyond));
  m.world->Step(1);
  EXPECT_FALSE(Shown("HeadStringArea"));
  EXPECT_FALSE(Shown("CueBallIndicator"));
  EXPECT_TRUE(Shooter().CueController()->isActive);
  EXPECT_TRUE(DisplayOf(*match).ControlsEnabled());
}

// The shot clock runs out on the break while the breaker still holds the cue ball: the marking
// goes with the ball in hand, and the opponent's turn starts without it.
TEST_F(BallInHandTest, TheMarkingGoesWhenTheBreakRunsOutOfTimeWithTheBallHeld) {
  match = &m.Build();
  ASSERT_TRUE(m.StepUntilReady());
  m.SetTimePerMove(1.0f);
  ASSERT_TRUE(m.world->StepUntil([&] { return match->TurnCount() == 1; }, 120));
  m.ClearTableBut({});
  m.world->Step(1);
  m.world->TouchDown(0, m.ScreenPoint(CuePosition()));
  m.world->Step(1);
  ASSERT_TRUE(Shown("HeadStringArea"));
  Player& breaker = Shooter();
  ASSERT_TRUE(m.world->StepUntil([&] { return !breaker.HasBallInHand(); }, 60 * 30));
  m.world->Step(1);
  EXPECT_FALSE(Shown("HeadStringArea"));
  EXPECT_FALSE(Shown("CueBallIndicator"));
  ASSERT_TRUE(m.world->StepUntil([&] { return match->TurnCount() == 2; }, 60 * 5));
  m.world->Step(2);
  EXPECT_FALSE(Shown("HeadStringArea")) << "the opponent has ball in hand anywhere";
  m.world->TouchUp(0, m.ScreenPoint(CuePosition()));
  m.world->Step(1);
  EXPECT_FALSE(Shown("HeadStringArea"));
}

TEST_F(BallInHandTest, ATouchAwayFromTheBallDoesNotPickItUpButItsReleaseRestoresTheCue) {
  StartBreak();
  const Vec3 start = CuePosition();
  Shooter().CueController()->Deactivate();
  DisplayOf(*match).EnableControls(false);
  Drag(start + Vec3(0.0f, 0.0f, 0.2f), start + Vec3(-0.2f, 0.0f, 0.3f));
  EXPECT_LT(engine::Distance(CuePosition(), start), 1e-5f);
  EXPECT_TRUE(Shooter().CueController()->isActive);
  EXPECT_TRUE(DisplayOf(*match).ControlsEnabled());
}

TEST_F(BallInHandTest, TheHeldBallNeverGoesOntoAnotherBall) {
  StartBreak();
  const Vec3 start = CuePosition();
  const Vec3 blocker = start + Vec3(0.0f, 0.0f, 0.2f);
  m.Place(5, blocker);
  Drag(start, blocker, 20);  // the last steps of the drag lie on ball 5
  EXPECT_GE(engine::Distance(CuePosition(), m.BallNumber(5).transform().position()),
            2.0f * R * 1.15f);
  EXPECT_GT(CuePosition().z, start.z + 0.05f) << "it followed the finger up to the ball";
}

TEST_F(BallInHandTest, AfterAFoulTheBallGoesAnywhereOnTheTableAndTheShotEndsBallInHand) {
  StartBreak();
  m.Shoot(Vec3(-1.0f, 0.0f, 0.0f));  // hits nothing: a foul
  ASSERT_TRUE(m.StepToNextTurn());
  ASSERT_TRUE(Shooter().HasBallInHand());
  const Vec3 start = CuePosition();
  const Vec3 pastTheFootCushion(1.5f, R, -0.3f);
  Drag(start, pastTheFootCushion, 20);
  const engine::Bounds area = TableBody::PlayingAreaBounds();
  EXPECT_NEAR(CuePosition().x, area.Max().x, 1e-3f);
  EXPECT_NEAR(CuePosition().z, -0.3f, 2e-3f);

  m.Shoot(Vec3(-0.5f, 0.0f, 0.0f));
  EXPECT_FALSE(Player::Of(m.match->Turns().back()->GetPlayer())->HasBallInHand());
  const Vec3 struck = CuePosition();
  m.world->TouchDown(0, m.ScreenPoint(struck));
  m.world->Step(3);
  EXPECT_FALSE(Shown("CueBallIndicator")) << "no ball in hand once the shot is played";
}

// A drag past a pocket, on the break or after a foul: the ball stops on the cloth next to the
// opening, never over it, and stays in the legal area.
struct PocketDrag {
  const char* name;
  int pocket;
  Vec3 finger;  // where the drag ends, past the pocket
};

void ExpectBesideThePocket(const Vec3& at, const PocketDrag& drag, const engine::Bounds& area) {
  SCOPED_TRACE(drag.name);
  EXPECT_TRUE(Within(at, area)) << at.x << ", " << at.z;
  for (int pocket = 0; pocket < 6; ++pocket)
    EXPECT_GE(DistanceToOpening(at, pocket), R - 1e-4f) << "over the opening of pocket " << pocket;
  EXPECT_LT(DistanceToOpening(at, drag.pocket), R + 0.04f)
      << "it followed the finger up to the pocket";
}

TEST_F(BallInHandTest, OnTheBreakTheBallStopsBesideTheHeadPocketsNeverOverTheirOpenings) {
  StartBreak();
  const PocketDrag drags[] = {
      {"head-left corner, diagonally", 0, Vec3(-HALF_LENGTH - 0.1f, R, -HALF_WIDTH - 0.1f)},
      {"head-left corner, along the head cushion", 0,
       Vec3(-HALF_LENGTH - 0.1f, R, -HALF_WIDTH + 0.05f)},
      {"head-left corner, along the long cushion", 0,
       Vec3(-HALF_LENGTH + 0.05f, R, -HALF_WIDTH - 0.1f)},
      {"head-right corner, diagonally", 1, Vec3(-HALF_LENGTH - 0.1f, R, HALF_WIDTH + 0.1f)},
      {"head-right corner, along the head cushion", 1,
       Vec3(-HALF_LENGTH - 0.1f, R, HALF_WIDTH - 0.05f)},
  };
  for (const PocketDrag& drag : drags) {
    Drag(CuePosition(), drag.finger, 20);
    ExpectBesideThePocket(CuePosition(), drag, TableBody::HeadStringAreaBounds());
  }
}

TEST_F(BallInHandTest, AfterAFoulTheBallStopsBesideEveryPocketNeverOverItsOpening) {
  StartBreak();
  m.Shoot(Vec3(-1.0f, 0.0f, 0.0f));  // hits nothing: a foul
  ASSERT_TRUE(m.StepToNextTurn());
  ASSERT_TRUE(Shooter().HasBallInHand());
  const PocketDrag drags[] = {
      {"foot-left corner", 2, Vec3(HALF_LENGTH + 0.1f, R, -HALF_WIDTH - 0.1f)},
      {"foot-right corner", 3, Vec3(HALF_LENGTH + 0.1f, R, HALF_WIDTH + 0.1f)},
      {"head-right corner", 1, Vec3(-HALF_LENGTH - 0.1f, R, HALF_WIDTH + 0.1f)},
      {"head-left corner", 0, Vec3(-HALF_LENGTH - 0.1f, R, -HALF_WIDTH - 0.1f)},
      {"near side pocket, straight on", 4, Vec3(0.0f, R, -HALF_WIDTH - 0.1f)},
      {"near side pocket, from one side", 4, Vec3(0.03f, R, -HALF_WIDTH - 0.1f)},
      {"far side pocket, straight on", 5, Vec3(0.0f, R, HALF_WIDTH + 0.1f)},
      {"far side pocket, from the other side", 5, Vec3(-0.03f, R, HALF_WIDTH - 0.01f)},
  };
  for (const PocketDrag& drag : drags) {
    Drag(CuePosition(), drag.finger, 20);
    ExpectBesideThePocket(CuePosition(), drag, TableBody::PlayingAreaBounds());
  }
}

TEST_F(BallInHandTest, KeptOffAPocketTheBallStillNeverGoesOntoAnotherBall) {
  StartBreak();
  // A ball where the cue ball would stop beside the head-left corner.
  const Vec3 corner = TableBody::PocketPositions()[0];
  const Vec3 beside(corner.x + 0.08f, R, corner.z + 0.08f);
  m.Place(5, beside);
  Drag(CuePosition(), Vec3(-HALF_LENGTH - 0.1f, R, -HALF_WIDTH - 0.1f), 20);
  EXPECT_GE(engine::Distance(CuePosition(), m.BallNumber(5).transform().position()),
            2.0f * R * 1.15f);
  for (int pocket = 0; pocket < 6; ++pocket)
    EXPECT_GE(DistanceToOpening(CuePosition(), pocket), R - 1e-4f);
}

}  // namespace
}  // namespace matchtest
