// Hard breaks into the full rack, through the real match: the break's turn record and the rules'
// verdict say how far the rack spread. Each seed racks the balls anew; a player's break is aimed a
// little off the apex's centre, by a seeded amount, as a real one is.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

#include "match/Turn.h"
#include "players/Player_AI.h"
#include "MatchWorld.h"

namespace matchtest {
namespace {

using engine::Vec3;
constexpr float FREE_CUE_TOP_SPEED = 4.8f;
// How far off the apex's centre a player's break may go either way, in ball radii (3 mm).
constexpr float AIM_SPREAD = 0.1f;

struct BreakResult {
  int cushioned = 0;  // object balls that reached a cushion
  int pocketed = 0;   // object balls potted
  bool cueBallOnTable = true;
  bool legal = true;  // not "... made an illegal break."
};

BreakResult Judge(MatchWorld& m) {
  EXPECT_TRUE(m.StepToNextTurn());
  const Turn& brk = *m.match->Turns().front();
  EXPECT_TRUE(brk.IsBreak());
  BreakResult result;
  for (int n : brk.CushionedBalls()) result.cushioned += n != 0;
  for (int n : brk.PocketedBalls()) result.pocketed += n != 0;
  result.cueBallOnTable = !brk.IsCueBallPocketed();
  for (const std::string& toast : m.Toasts())
    if (toast.find("made an illegal break") != std::string::npos) result.legal = false;
  return result;
}

// A player's break at `speed` from the head spot, at the apex.
BreakResult PlayersBreak(std::uint64_t seed, float speed) {
  MatchWorld m(1.0f / 60.0f, seed);
  PoolManager_Local& match = m.Build();
  EXPECT_TRUE(m.StartMatch());
  std::mt19937 rng(static_cast<std::uint32_t>(seed));
  std::uniform_real_distribution<float> side(-AIM_SPREAD, AIM_SPREAD);
  const Vec3 from = match.CueBall()->transform().position();
  EXPECT_NEAR(engine::Distance(from, TableBody::HeadSpot()), 0.0f, 1e-4f);
  const Vec3 apex = TableBody::FootSpot() + Vec3(0.0f, 0.0f, side(rng) * R);
  m.Shoot(engine::Normalize(apex - from) * speed);
  return Judge(m);
}

// The computer's own break, from its first turn.
BreakResult ComputersBreak(std::uint64_t seed) {
  MatchWorld m(1.0f / 60.0f, seed);
  PoolManager_Local::isAgainstAI = true;  // until the players have joined
  PoolManager_Local& match = m.Build();
  EXPECT_TRUE(m.StepUntilReady());
  PoolManager_Local::isAgainstAI = false;
  match.StopAllSequences();  // the break is given to the computer, whoever the draw chose
  Player_AI* computer = m.world->Find<Player_AI>();
  EXPECT_NE(computer, nullptr);
  if (!computer) return {};
  match.TakeTurn(*computer, true, true);
  return Judge(m);
}

struct Summary {
  int breaks = 0, legal = 0, cueBallOnTable = 0, cushioned = 0, pocketed = 0;
  double MeanCushioned() const { return breaks ? double(cushioned) / breaks : 0.0; }
};

// The breaks of the seeds 1 to BAIZE_BREAKS (default 12): enough to judge "most".
Summary Breaks(const char* what, const std::function<BreakResult(std::uint64_t)>& play) {
  const char* count = std::getenv("BAIZE_BREAKS");
  const int n = count ? std::max(1, std::atoi(count)) : 12;
  Summary s;
  for (int seed = 1; seed <= n; ++seed) {
    const BreakResult r = play(static_cast<std::uint64_t>(seed));
    ++s.breaks;
    s.legal += r.legal;
    s.cueBallOnTable += r.cueBallOnTable;
    s.cushioned += r.cushioned;
    s.pocketed += r.pocketed;
  }
  std::printf(
      "%s: %d of %d breaks legal, %.2f object balls at a cushion on average, %.2f potted, "
      "cue ball left on the table %d times\n",
      what, s.legal, s.breaks, s.MeanCushioned(), double(s.pocketed) / s.breaks, s.cueBallOnTable);
  return s;
}

// Most hard breaks are legal, most of the rack reaches a cushion (four is the rule's least), and
// the cue ball mostly stays on the table.
void ExpectASpreadRack(const Summary& s, const char* what) {
  EXPECT_GE(s.legal * 5, s.breaks * 4) << what;
  EXPECT_GE(s.MeanCushioned(), 6.0) << what;
  EXPECT_GT(s.cueBallOnTable * 2, s.breaks) << what;
}

TEST(BreakTest, APlayersHardBreakFromTheHeadSpotSpreadsTheRack) {
  struct Case {
    const char* cue;
    float speed;
  };
  const Case cases[] = {{"the free cue's top strike", FREE_CUE_TOP_SPEED},
                        {"a mid-range cue's top strike", 6.2f},
                        {"the hardest cue's top strike", TableBody::HARDEST_CUE_SPEED}};
  for (const Case& c : cases) {
    const Summary s =
        Breaks(c.cue, [&](std::uint64_t seed) { return PlayersBreak(seed, c.speed); });
    ExpectASpreadRack(s, c.cue);
  }
}

TEST(BreakTest, TheComputersBreakSpreadsTheRack) {
  ExpectASpreadRack(Breaks("the computer's break", ComputersBreak), "the computer's break");
}

}  // namespace
}  // namespace matchtest
