#include "match/Turn.h"
#include "MatchWorld.h"

namespace matchtest {
namespace {

using engine::Vec3;
constexpr float R = TableBody::BALL_RADIUS;

TEST(MatchFlowTest, BreakStartsWithBallInHandOnTheHeadSpot)
{
    MatchWorld m;
    ScriptedMatch& match = m.Build();
    ASSERT_TRUE(m.StartMatch());
    EXPECT_TRUE(match.CurrentTurn()->IsBreak());
    EXPECT_EQ(match.CurrentPlayer()->playerId(), "1");
    EXPECT_TRUE(m.Current().HasBallInHand());
    const Vec3 cue = match.CueBall()->transform().position();
    EXPECT_NEAR(cue.x, TableBody::HeadSpot().x, 1e-5f);
    EXPECT_NEAR(cue.z, TableBody::HeadSpot().z, 1e-5f);
}

TEST(MatchFlowTest, IllegalBreakGivesTheOpponentBallInHand)
{
    MatchWorld m;
    ScriptedMatch& match = m.Build();
    ASSERT_TRUE(m.StartMatch());
    m.Shoot(Vec3(-1.0f, 0.0f, 0.0f)); // away from the rack, into the head cushion
    ASSERT_TRUE(m.StepToNextTurn());

    EXPECT_EQ(match.Turns().front()->GetMoveType(), MoveType::FOUL);
    EXPECT_EQ(match.CurrentPlayer()->playerId(), "2");
    EXPECT_FALSE(match.CurrentTurn()->IsBreak());
    EXPECT_TRUE(m.Current().HasBallInHand());
    m.ShowAllToasts();
    const std::vector<std::string> expected = {"PLAYER 1's turn.", "PLAYER 1 made an illegal break.",
                                               "PLAYER 2 has the ball in hand.", "PLAYER 2's turn."};
    EXPECT_EQ(m.Toasts(), expected);
}

} // namespace
} // namespace matchtest
