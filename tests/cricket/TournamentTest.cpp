#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "CricketWorld.h"
#include "platform/core/Random.h"

namespace {

using cricket::TournamentManager;
using TM = cricket::TournamentManager;

struct TournamentWorld : crickettest::CricketWorld {
  TournamentManager& tm = *TournamentManager::single;
};

// The first game's target is 8; each win brings the next pool opponent and the next target,
// all six pool teams once each, then the knock-out: 29, 36, 44.
TEST(Tournament, OpponentsAndTargetsThroughTheSeries) {
  TournamentWorld w;
  ASSERT_TRUE(w.tm.Restart(2));
  std::vector<int> order = TM::poolCombatOrder;
  std::vector<int> others = {0, 1, 3, 4, 5, 6};
  std::vector<int> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, others) << "every other team of the pool, once";

  const int targets[] = {8, 9, 11, 14, 18, 23, 29, 36, 44};
  int opponent = w.tm.FindFirstOpponent();
  for (int game = 0; game < 9; ++game) {
    SCOPED_TRACE(game);
    EXPECT_EQ(TM::currentGameInSeries, game);
    EXPECT_EQ(TM::RequiredRuns(), targets[game]);
    EXPECT_EQ(TM::InFinals, game >= 6);
    if (game < 6) {
      EXPECT_EQ(opponent, order[size_t(game)]);
    }
    ASSERT_GE(opponent, 0);
    EXPECT_NE(opponent, 2);
    EXPECT_EQ(TM::wins, game);
    opponent = w.tm.FindNextOpponent(true);
  }
  EXPECT_EQ(opponent, -1);
  EXPECT_TRUE(TM::WonTourney);
  EXPECT_EQ(w.tm.FindNextOpponent(true), -1) << "and after the final, nothing more";
  EXPECT_EQ(TM::RequiredRuns(), std::numeric_limits<int>::max())
      << "past the targets: none to pass";
}

// Without a loss the player is seeded first of his pool: (A0, B3), (A1, B2), (A2, B1), (A3, B0).
TEST(Tournament, QuarterFinalSeeding) {
  for (int losses = 0; losses <= 2; ++losses) {
    SCOPED_TRACE(losses);
    TournamentWorld w;
    ASSERT_TRUE(w.tm.Restart(9));  // the second pool's team
    const std::vector<int> drawnA = w.tm.pools[0].winners;
    std::vector<int> expectedB = w.tm.pools[1].winners;
    expectedB.insert(expectedB.begin() + losses, 9);
    w.tm.FindFirstOpponent();
    for (int game = 1; game < 6; ++game) w.tm.FindNextOpponent(game > losses);
    const int opponent = w.tm.FindNextOpponent(true);
    ASSERT_TRUE(w.tm.quarterFinals);
    EXPECT_EQ(w.tm.pools[1].winners, expectedB);
    const auto& q = *w.tm.quarterFinals;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(q[size_t(i)].team1, drawnA[size_t(i)]);
      EXPECT_EQ(q[size_t(i)].team2, expectedB[size_t(3 - i)]);
    }
    EXPECT_EQ(opponent, q[size_t(3 - losses)].team1);
    EXPECT_EQ(TM::playerPlaceInBrackets, losses);
  }
}

// The semi-finals pair the quarter-final winners 1-2 and 3-4; the player meets his partner.
TEST(Tournament, SemiFinalPartnerAndFinal) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    TournamentWorld w;
    engine::Random::Seed(seed);
    const int player = int(seed % 7);
    ASSERT_TRUE(w.tm.Restart(player));
    int opponent = w.tm.FindFirstOpponent();
    for (int game = 1; game <= 6; ++game) opponent = w.tm.FindNextOpponent(true);
    const int semi = w.tm.FindNextOpponent(true);
    ASSERT_TRUE(w.tm.semiFinals);
    const auto& s = *w.tm.semiFinals;
    const auto& mine = s[0].Contains(player) ? s[0] : s[1];
    ASSERT_TRUE(mine.Contains(player));
    EXPECT_EQ(semi, mine.Other(player));
    const int final = w.tm.FindNextOpponent(true);
    ASSERT_TRUE(w.tm.finals);
    EXPECT_TRUE(w.tm.finals->Contains(player));
    EXPECT_EQ(final, w.tm.finals->Other(player));
    const auto& other = s[0].Contains(player) ? s[1] : s[0];
    EXPECT_TRUE(other.Contains(final));
    (void)opponent;
  }
}

// A fourth loss ends the series; a pool that cannot give four qualifiers is refused, not drawn
// for ever.
TEST(Tournament, EliminationAndImpossiblePools) {
  TournamentWorld w;
  ASSERT_TRUE(w.tm.Restart(0));
  w.tm.FindFirstOpponent();
  for (int i = 0; i < 3; ++i) EXPECT_GE(w.tm.FindNextOpponent(false), 0);
  EXPECT_EQ(w.tm.FindNextOpponent(false), -1);

  cricket::TeamData::single->teams[8].skill = 0;
  EXPECT_FALSE(w.tm.Restart(0)) << "a team that can never qualify";
  cricket::TeamData::single->teams[8].skill = 50;
  w.tm.pools[0].teams = {0, 1, 2, 3};
  EXPECT_FALSE(w.tm.Restart(0)) << "three others cannot give four qualifiers";
  EXPECT_TRUE(w.tm.Restart(8));
}

// Each draw lets a team through with its skill as the chance. In a pool of five that gives four,
// one team of skill s misses only if the four others (skill 100) all come before it: the chance
// of that is the product over k = 4..1 of k / (k + s/100). For s = 50, it qualifies 59% of the
// time; for s = 100, 80%.
TEST(Tournament, SkillIsTheChanceToComeThrough) {
  TournamentWorld w;
  engine::Random::Seed(2024);
  auto& teams = cricket::TeamData::single->teams;
  w.tm.pools[1].teams = {7, 8, 9, 10, 11};
  for (int t : {8, 9, 10, 11}) teams[size_t(t)].skill = 100;
  for (int skill : {50, 100}) {
    teams[7].skill = skill;
    double miss = 1.0;
    for (int k = 4; k >= 1; --k) miss *= k / (k + skill / 100.0);
    const int runs = 3000;
    int through = 0;
    for (int i = 0; i < runs; ++i) {
      ASSERT_TRUE(w.tm.Restart(0));
      const auto& winners = w.tm.pools[1].winners;
      through += std::count(winners.begin(), winners.end(), 7) ? 1 : 0;
    }
    EXPECT_NEAR(double(through) / runs, 1.0 - miss, 0.03) << "skill " << skill;
  }
}

}  // namespace
