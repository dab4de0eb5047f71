#include <gtest/gtest.h>

#include <set>

#include "CricketWorld.h"
#include "cricket/MatchChoices.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Image.h"

namespace {

using namespace crickettest;

void Left(GameManager1* gm) { gm->SwingLeft(); }

// Target 8: a six, then a four, in the first over. The four passes the target; the game ends at
// the next check, and its result waits for a tap.
TEST(Innings, PassingTheTargetEndsTheGameAtTheNextCheck) {
  CricketWorld c;
  c.Start({Always(HitType::sixLeftBack)}, 8);
  EXPECT_EQ(c.Shown(c.gm->uiInfo.runRate), "0") << "no ball bowled yet";
  c.PlayBall([&] { Left(c.gm); }, 0.3f);
  EXPECT_EQ(c.gm->currentRuns(), 6);
  EXPECT_EQ(c.Shown(c.gm->uiInfo.runRate), "6.0") << "runs per ball, one decimal";
  c.gm->pitchData->pitches = {Always(HitType::fourLeftWall)};
  c.PlayBall([&] { Left(c.gm); }, 0.3f);
  EXPECT_EQ(c.gm->currentRuns(), 10);
  EXPECT_EQ(c.Shown(c.gm->uiInfo.runRate), "5.0");
  EXPECT_TRUE(c.gm->won);
  EXPECT_TRUE(c.gm->gameIsOver);
  c.world().Step(5);
  EXPECT_FALSE(c.gm->released) << "no ball after the target is passed";
  ASSERT_TRUE(c.world().StepUntil([&] { return c.ResultShown(); }, 600));
  EXPECT_TRUE(c.gm->uiInfo.enableToShowWin->activeSelf());
  c.world().StepSeconds(3.0f);
  EXPECT_TRUE(c.ResultShown()) << "the result stays until a tap";
  const auto& fours = c.gm->uiInfo.Row(c.gm->currentBatterIndex);
  EXPECT_EQ(fours->Sixes(), 1);
  EXPECT_EQ(fours->Fours(), 1);
}

// Scoring the target exactly is not enough: the runs must be more than it.
TEST(Innings, ReachingTheTargetExactlyIsNotAWin) {
  CricketWorld c;
  c.gm->oversPerGame = 1;
  c.Start({Always(HitType::sixLeftBack)}, 10);
  c.PlayBall([&] { Left(c.gm); }, 0.3f);
  c.gm->pitchData->pitches = {Always(HitType::fourLeftWall)};
  c.PlayBall([&] { Left(c.gm); }, 0.3f);
  EXPECT_EQ(c.gm->currentRuns(), 10);
  EXPECT_FALSE(c.gm->gameIsOver);
  c.gm->pitchData->pitches = {Always(HitType::NONE)};
  c.ToTheEnd();
  EXPECT_FALSE(c.gm->won);
  EXPECT_TRUE(c.gm->uiInfo.enableToShowLoss->activeSelf());
}

// Four overs of six balls: "4.0" after the 24th ball, and the game ends at the next check.
TEST(Innings, TheOversRunOutAfterTheTwentyFourthBall) {
  CricketWorld c;
  c.Start({Always(HitType::NONE)}, 50);
  for (int ball = 1; ball <= 24; ++ball) {
    c.PlayBall();
    if (ball == 3) {
      EXPECT_EQ(c.Shown(c.gm->uiInfo.overStatus), "0.3");
      EXPECT_EQ(c.Shown(c.gm->uiInfo.runRate), "0.0");
    }
    if (ball == 6) {
      EXPECT_EQ(c.Shown(c.gm->uiInfo.overStatus), "1.0");
    }
    if (ball < 24) {
      ASSERT_FALSE(c.gm->gameIsOver) << ball;
    }
  }
  EXPECT_EQ(c.Shown(c.gm->uiInfo.overStatus), "4.0");
  EXPECT_EQ(c.gm->ballsThrown, 24);
  EXPECT_TRUE(c.gm->gameIsOver);
  c.world().Step(10);
  EXPECT_FALSE(c.gm->released);
}

// With n batters the wicket that leaves one not out ends the game, overs and target still open.
TEST(Innings, TheLastPairBrokenEndsTheGame) {
  CricketWorld c;
  c.Start({Delivery({}, true, 0.7f)}, 50);
  c.SideOf(3);
  c.PlayBall();
  EXPECT_FALSE(c.gm->gameIsOver);
  c.PlayBall();
  c.world().Step(3);
  EXPECT_TRUE(c.gm->gameIsOver);
  EXPECT_EQ(c.gm->ballsThrown, 2);
  EXPECT_EQ(c.Shown(c.gm->uiInfo.numberOut), "2");
}

// The stumps: no swing on a delivery at them puts the striker out, "Wicket hit by" the bowler;
// a connecting swing before they are hit keeps them standing.
TEST(Innings, ADeliveryAtTheStumps) {
  CricketWorld c;
  const Pitch atStumps =
      Delivery({{{0.1f, 0.6f}, StrikeType::Either, HitType::twoLeftFielder}}, true, 0.8f);
  c.Start({atStumps}, 50);
  c.PlayBall([&] { Left(c.gm); }, 0.2f);  // contact at about 0.35 s
  EXPECT_EQ(c.gm->uiInfo.wicketImage->sprite, c.gm->uiInfo.wicketNormal);
  EXPECT_FALSE(c.gm->currentBatter()->isOut);
  EXPECT_EQ(c.gm->currentRuns(), 2);

  const int striker = c.gm->currentBatterIndex;
  const std::string bowler = c.gm->currentBowler()->name;
  c.PlayBall();
  EXPECT_EQ(c.gm->uiInfo.wicketImage->sprite, c.gm->uiInfo.wicketHit);
  EXPECT_TRUE(c.gm->playerTeam.players[size_t(striker)].isOut);
  EXPECT_EQ(c.Shown(c.gm->uiInfo.Row(striker)->tOutReason), "Wicket hit by " + bowler);
  EXPECT_EQ(c.Shown(c.gm->uiInfo.Row(striker)->tFOW), "2");
  EXPECT_EQ(c.Shown(c.gm->uiInfo.runsPerBowl[0]), "2");
  EXPECT_EQ(c.Shown(c.gm->uiInfo.runsPerBowl[1]), "-") << "a wicket scores nothing in its box";
}

// A swing that edges the ball on is out "Bowled by" the bowler; his row greys once the next
// batter is in.
TEST(Innings, AnEdgeOntoTheStumpsIsBowled) {
  CricketWorld c;
  c.Start({Always(HitType::outLeft2)}, 50);
  ASSERT_TRUE(c.UntilRelease());
  const int striker = c.gm->currentBatterIndex;
  const std::string bowler = c.gm->currentBowler()->name;
  c.PlayBall([&] { Left(c.gm); }, 0.3f);
  cricket::BatterPanel* row = c.gm->uiInfo.Row(striker);
  EXPECT_EQ(c.Shown(row->tOutReason), "Bowled by " + bowler);
  EXPECT_EQ(c.Shown(c.gm->uiInfo.runsPerBowl[0]), "-");
  c.world().Step(3);  // the next check brings the next batter in
  EXPECT_EQ(c.Shown(c.gm->uiInfo.numberOut), "1");
  EXPECT_NE(c.gm->currentBatterIndex, striker);
  EXPECT_EQ(row->colorThisToShowOutStatus->color, c.gm->uiInfo.outColor);
}

// The swing buttons are up from the end of the batting card until the swing or the end of the
// ball, and never over the card.
TEST(Innings, TheSwingButtonsShowOnlyWhileABallCanBeMet) {
  CricketWorld c;
  c.Start({Always(HitType::twoLeftFielder)}, 50);
  auto buttons = [&] { return c.gm->uiInfo.gameplayDisplayControl->activeSelf(); };
  auto card = [&] { return c.gm->uiInfo.batOrderDisplayControl->activeSelf(); };
  ASSERT_TRUE(c.Until(card));
  EXPECT_FALSE(buttons()) << "over the batting card";
  ASSERT_TRUE(c.UntilRelease());
  EXPECT_TRUE(buttons()) << "as the bowler runs in";
  c.world().StepSeconds(0.3f);
  Left(c.gm);
  EXPECT_FALSE(buttons()) << "after the swing";
  c.Until([&] { return c.gm->bowlIsOver; });
  c.gm->released = false;
  ASSERT_TRUE(c.UntilRelease());
  EXPECT_TRUE(buttons());
  c.Until([&] { return c.gm->bowlIsOver; });
  c.world().Step();
  EXPECT_FALSE(buttons()) << "a ball let go by ends with them hidden";
}

// One swing per ball: the second is ignored.
TEST(Innings, ASecondSwingInOneBallIsIgnored) {
  CricketWorld c;
  c.Start({Delivery({{{0.0f, 2.9f}, StrikeType::Left, HitType::fourLeftWall},
                     {{0.0f, 2.9f}, StrikeType::Right, HitType::sixRightBack}})},
          50);
  c.PlayBall(
      [&] {
        c.gm->SwingLeft();
        c.world().Step(2);
        c.gm->SwingRight();
      },
      0.3f);
  EXPECT_EQ(c.gm->currentStrike, StrikeType::Left);
  EXPECT_EQ(c.gm->currentRuns(), 4);
}

// Three runs are the striker's and he keeps the strike; two, four and six change nothing either.
TEST(Innings, WhoKeepsTheStrike) {
  struct Case {
    HitType hit;
    int runs;
  };
  for (Case k : {Case{HitType::threeLeft, 3}, Case{HitType::twoLeftFielder, 2},
                 Case{HitType::fourLeftWall, 4}, Case{HitType::sixLeftFront, 6}}) {
    SCOPED_TRACE(std::string(cricket::HitTypeName(k.hit)));
    CricketWorld c;
    c.Start({Always(k.hit)}, 50);
    ASSERT_TRUE(c.UntilRelease());
    const int striker = c.gm->currentBatterIndex;
    c.PlayBall([&] { Left(c.gm); }, 0.3f);
    EXPECT_EQ(c.gm->currentBatterIndex, striker);
    EXPECT_EQ(c.gm->uiInfo.Row(striker)->Runs(), k.runs);
    EXPECT_EQ(c.Shown(c.gm->uiInfo.runsPerBowl[0]), std::to_string(k.runs));
    const std::string name = c.gm->playerTeam.players[size_t(striker)].name;
    EXPECT_EQ(c.Shown(c.gm->uiInfo.currentBatter), name);
    // One ball faced: the strike rate is the runs times a hundred, with two decimals.
    EXPECT_EQ(c.Shown(c.gm->uiInfo.Row(striker)->tSR), std::to_string(k.runs * 100) + ".00");
    std::string told;
    for (const std::string& line : c.world().events())
      if (line.rfind("ball: ", 0) == 0) told = line;
    EXPECT_NE(told.find(" | " + name + " | "), std::string::npos) << told;
  }
}

TEST(Innings, StrikeRateHasTwoDecimals) {
  struct Case {
    int runs, balls;
    const char* shown;
  };
  for (Case k :
       {Case{2, 3, "66.67"}, Case{1, 8, "12.50"}, Case{0, 5, "0.00"}, Case{6, 1, "600.00"}})
    EXPECT_EQ(cricket::BatterPanel::StrikeRate(k.runs, k.balls), k.shown)
        << k.runs << "/" << k.balls;
  CricketWorld c;
  cricket::BatterPanel* row = c.gm->uiInfo.Row(0);
  ASSERT_NE(row, nullptr);
  row->SetRuns(4);
  EXPECT_EQ(c.Shown(row->tSR), "0") << "no strike rate before a ball is faced";
  row->SetBalls(3);
  EXPECT_EQ(c.Shown(row->tBalls), "(3)");
  EXPECT_EQ(c.Shown(row->tSR), "133.33");
  row->Reset();
  EXPECT_EQ(c.Shown(row->tSR), "0");
  EXPECT_EQ(c.Shown(row->tRuns), "0");
}

// A single game whose opponent is left to chance never draws the batting side.
TEST(Innings, AChanceOpponentIsNeverTheBattingSide) {
  std::set<int> drawn;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    CricketWorld c(seed);
    c.gm->SetBattingTeam(5);
    c.gm->StartGame();
    ASSERT_GE(c.gm->fieldTeamIndex(), 0);
    EXPECT_NE(c.gm->fieldTeamIndex(), 5);
    drawn.insert(c.gm->fieldTeamIndex());
  }
  EXPECT_GE(drawn.size(), 10u) << "the draw reaches the other teams";
}

// Six overs and HARD chosen on the menu: the innings lasts 36 balls, the counter beside the overs
// says "/ 6", the targets are scaled from four overs to six, and the deliveries take the
// narrower timing.
TEST(Innings, TheChosenOversAndDifficultyReachTheInnings) {
  CricketWorld c(1, [] {
    engine::PreferenceStore::Get().SetInt(cricket::MatchChoices::OVERS_KEY, 2);
    engine::PreferenceStore::Get().SetInt(cricket::MatchChoices::DIFFICULTY_KEY, 2);
  });
  EXPECT_EQ(c.gm->oversPerGame, 6);
  const std::vector<int>& targets = cricket::TournamentManager::single->runsRequiredProgression;
  ASSERT_GE(targets.size(), 2u);
  EXPECT_EQ(targets[0], 12) << "8 runs in four overs";
  EXPECT_EQ(targets[1], 14) << "9 runs in four overs, 13.5 rounded";
  c.Start({Always(HitType::NONE)}, 80);
  EXPECT_EQ(c.Shown(c.gm->uiInfo.oversInInnings), "/ 6");
  EXPECT_FLOAT_EQ(c.gm->pitchData->pitches.front().goodHitWidth, 0.7f);
  int balls = 0;
  std::string afterFourOvers;
  while (!c.gm->gameIsOver && balls < 40) {
    c.PlayBall();
    if (++balls == 24) afterFourOvers = c.Shown(c.gm->uiInfo.overStatus);
  }
  EXPECT_EQ(balls, 36) << "the innings ends with the sixth over";
  EXPECT_EQ(afterFourOvers, "4.0");
  EXPECT_EQ(c.Shown(c.gm->uiInfo.overStatus), "6.0");
  EXPECT_EQ(c.gm->ballsThrown, 36);
  EXPECT_TRUE(c.gm->gameIsOver);
}

// Two overs halve the targets.
TEST(Innings, TwoOversHalveTheTargets) {
  CricketWorld c(
      1, [] { engine::PreferenceStore::Get().SetInt(cricket::MatchChoices::OVERS_KEY, 0); });
  EXPECT_EQ(c.gm->oversPerGame, 2);
  EXPECT_EQ(cricket::TournamentManager::single->runsRequiredProgression.front(), 4);
}

// After the first win of a series the screen between games counts it: WON 1, LOST 0.
TEST(Innings, TheWonCounterCountsTheGameJustWon) {
  CricketWorld c;
  c.gm->pitchData->pitches = {Always(HitType::sixLeftBack)};
  c.gm->SetBattingTeam(0);
  c.gm->SetTournamentMode(true);
  c.gm->StartGame();
  const int first = c.gm->fieldTeamIndex();
  c.PlayBall([&] { Left(c.gm); }, 0.3f);
  c.PlayBall([&] { Left(c.gm); }, 0.3f);
  ASSERT_TRUE(c.gm->won) << "12 runs against the first target, 8";
  ASSERT_TRUE(c.Until([&] { return c.gm->fieldTeamIndex() != first; }));
  ASSERT_TRUE(c.gm->uiInfo.betweenPoolMatchesEnable->activeSelf());
  EXPECT_EQ(c.Shown(c.gm->uiInfo.numberGameWins), "1");
  EXPECT_EQ(c.Shown(c.gm->uiInfo.numberGameLosses), "0");
}

// The innings' rules alone: no scene and no screen, a ball at a time. Each ball is one letter:
// "." no run, a digit the runs of a hit, "W" out.
struct RulesCase {
  const char* name;
  int side;
  int overs;
  int target;
  std::string balls;
  const char* result;  // the result line the innings tells
  int striker;         // on strike at the end
};

void PrintTo(const RulesCase& c, std::ostream* os) { *os << c.name << " \"" << c.balls << "\""; }

class InningsRules : public ::testing::TestWithParam<RulesCase> {};

TEST_P(InningsRules, EndAtTheTargetTheWicketsOrTheOvers) {
  const RulesCase& c = GetParam();
  testsupport::World world;
  auto& series = engine::CreateObject("Series").AddComponent<cricket::TournamentManager>();
  series.runsRequiredProgression = {c.target};
  auto& gm = engine::CreateObject("Innings").AddComponent<GameManager1>();
  gm.oversPerGame = c.overs;
  gm.playerTeam.name = "Bats";
  for (int i = 0; i < c.side; ++i) gm.playerTeam.players.push_back({"B" + std::to_string(i)});
  gm.fieldTeam.name = "Balls";
  gm.fieldTeam.players = {{"F0"}, {"F1"}};
  ASSERT_TRUE(gm.uiInfo.batterPanels.empty());

  gm.SetUpInnings();
  size_t next = 0;
  while (gm.BallToBowl()) {
    ASSERT_LT(next, c.balls.size()) << "the innings outlasts its balls";
    const char ball = c.balls[next++];
    gm.NewBall();
    if (ball == 'W') {
      gm.PutCurrentBatterOut("Bowled");
    } else if (ball != '.') {
      gm.RunsAtTheHit(ball - '0');
      gm.ScoreRuns(ball - '0');
    }
    GameManager1::EndBowl();
  }
  gm.EndInnings();

  EXPECT_EQ(next, c.balls.size()) << "the innings ended before its last ball";
  EXPECT_EQ(gm.ballsThrown, int(c.balls.size()));
  EXPECT_EQ(world.events().back(), std::string("result: ") + c.result);
  EXPECT_EQ(gm.currentBatterIndex, c.striker);
}

INSTANTIATE_TEST_SUITE_P(
    Innings, InningsRules,
    ::testing::Values(RulesCase{"PassedInTheFirstOver", 11, 4, 8, "64",
                                "won | 10/0 | target 8 | overs 0.2 | by target", 0},
                      RulesCase{"TheTargetItselfIsNotEnough", 11, 1, 10, "64....",
                                "lost | 10/0 | target 10 | overs 1.0 | by overs", 0},
                      RulesCase{"TheLastPairBroken", 3, 4, 50, "W2W",
                                "lost | 2/2 | target 50 | overs 0.3 | by wickets", 2},
                      RulesCase{"AllOutWithTheTargetInSight", 11, 4, 50, "W.W.W.W.W.W.W.W.W.W",
                                "lost | 0/10 | target 50 | overs 3.1 | by wickets", 10},
                      RulesCase{"TwoOversOfNothing", 11, 2, 8, "............",
                                "lost | 0/0 | target 8 | overs 2.0 | by overs", 0},
                      RulesCase{"ThreeKeepsTheStrikeTwoToo", 11, 1, 50, "3232..",
                                "lost | 10/0 | target 50 | overs 1.0 | by overs", 0},
                      RulesCase{"NoPairNoBall", 1, 4, 8, "",
                                "lost | 0/0 | target 8 | overs 0.0 | by wickets", 0}),
    [](const ::testing::TestParamInfo<RulesCase>& info) { return std::string(info.param.name); });

}  // namespace
