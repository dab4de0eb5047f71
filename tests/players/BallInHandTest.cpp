#include "match/MatchWorld.h"
#include "players/CueController.h"
#include "screens/GameUI.h"

namespace matchtest {
namespace {

using engine::Vec3;
constexpr float R = TableBody::BALL_RADIUS;

class BallInHandTest : public ::testing::Test {
protected:
    // The break: ball in hand behind the head string, with the table cleared around the head.
    void StartBreak()
    {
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
    void Drag(const Vec3& from, const Vec3& to, int moves = 10) { m.world->Drag(0, m.ScreenPoint(from), m.ScreenPoint(to), moves); }

    MatchWorld m;
    PoolManager_Local* match = nullptr;
};

TEST_F(BallInHandTest, FirstPlacementStepsAlongZUntilTheSpotIsFree)
{
    match = &m.Build();
    ASSERT_TRUE(m.StepUntilReady());
    const Vec3 head = TableBody::HeadSpot();
    m.Place(5, head);
    m.Place(6, head + Vec3(0.0f, 0.0f, 2.0f * R));
    ASSERT_TRUE(m.world->StepUntil([&] { return match->TurnCount() == 1; }, 120));
    // 2.3 radii is still on ball 6; 4.6 radii is clear of both.
    EXPECT_LT(engine::Distance(CuePosition(), head + Vec3(0.0f, 0.0f, 4.6f * R)), 1e-4f);
}

TEST_F(BallInHandTest, OnTheBreakTheBallIsDraggedWithinTheHeadStringAreaWhileItsMarkingShows)
{
    StartBreak();
    const engine::Bounds area = TableBody::HeadStringAreaBounds();
    EXPECT_TRUE(Shown("BallInHandIndicator"));
    EXPECT_FALSE(Shown("HeadStringArea"));

    const Vec3 start = CuePosition();
    const Vec3 beyond(0.4f, R, 0.1f); // past the head string, towards the rack
    m.world->TouchDown(0, m.ScreenPoint(start));
    m.world->Step(1);
    EXPECT_TRUE(Shown("HeadStringArea"));
    EXPECT_TRUE(Shown("CueBallIndicator"));
    EXPECT_FALSE(Shown("BallInHandIndicator")) << "the hint goes at the first touch";
    EXPECT_FALSE(Shooter().CueController()->isActive);
    EXPECT_FALSE(match->gameUI->ControlsEnabled());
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
    EXPECT_TRUE(match->gameUI->ControlsEnabled());
}

TEST_F(BallInHandTest, ATouchAwayFromTheBallDoesNotPickItUpButItsReleaseRestoresTheCue)
{
    StartBreak();
    const Vec3 start = CuePosition();
    Shooter().CueController()->Deactivate();
    match->gameUI->EnableControls(false);
    Drag(start + Vec3(0.0f, 0.0f, 0.2f), start + Vec3(-0.2f, 0.0f, 0.3f));
    EXPECT_LT(engine::Distance(CuePosition(), start), 1e-5f);
    EXPECT_TRUE(Shooter().CueController()->isActive);
    EXPECT_TRUE(match->gameUI->ControlsEnabled());
}

TEST_F(BallInHandTest, TheHeldBallNeverGoesOntoAnotherBall)
{
    StartBreak();
    const Vec3 start = CuePosition();
    const Vec3 blocker = start + Vec3(0.0f, 0.0f, 0.2f);
    m.Place(5, blocker);
    Drag(start, blocker, 20); // the last steps of the drag lie on ball 5
    EXPECT_GE(engine::Distance(CuePosition(), m.BallNumber(5).transform().position()), 2.0f * R * 1.15f);
    EXPECT_GT(CuePosition().z, start.z + 0.05f) << "it followed the finger up to the ball";
}

TEST_F(BallInHandTest, AfterAFoulTheBallGoesAnywhereOnTheTableAndTheShotEndsBallInHand)
{
    StartBreak();
    m.Shoot(Vec3(-1.0f, 0.0f, 0.0f)); // hits nothing: a foul
    ASSERT_TRUE(m.StepToNextTurn());
    ASSERT_TRUE(Shooter().HasBallInHand());
    const Vec3 start = CuePosition();
    const Vec3 farCorner(1.5f, R, -0.9f); // past the foot cushion and the long one
    Drag(start, farCorner, 20);
    const engine::Bounds area = TableBody::PlayingAreaBounds();
    EXPECT_NEAR(CuePosition().x, area.Max().x, 1e-3f);
    EXPECT_NEAR(CuePosition().z, area.Min().z, 1e-3f);

    m.Shoot(Vec3(-0.5f, 0.0f, 0.0f));
    EXPECT_FALSE(m.match->Turns().back()->GetPlayer()->HasBallInHand());
    const Vec3 struck = CuePosition();
    m.world->TouchDown(0, m.ScreenPoint(struck));
    m.world->Step(3);
    EXPECT_FALSE(Shown("CueBallIndicator")) << "no ball in hand once the shot is played";
}

} // namespace
} // namespace matchtest
