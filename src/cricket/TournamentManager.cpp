/*
 * Takes the player's team through a series, one opponent at a time. Restart checks the pools,
 * shuffles the pool opponents and draws the qualifiers; FindFirstOpponent opens the series, and
 * after each game FindNextOpponent takes in the result and picks the next team. It tells the stage
 * by what is left: first the waiting pool opponents, then the first of quarterFinals, semiFinals
 * and finals still empty.
 */
#include "cricket/TournamentManager.h"

#include <algorithm>
#include <limits>

#include "cricket/TeamData.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RunState.h"

namespace cricket {

namespace {
constexpr int kQualifiers = 4;

// The series outlives the match scene's reload between games, not the run.
const engine::RunState::Entry resetSeries{[] {
  TournamentManager::WonTourney = false;
  TournamentManager::GotSecond = false;
  TournamentManager::playerTeam = 0;
  TournamentManager::playerPool = {};
  TournamentManager::currentGameInSeries = 0;
  TournamentManager::playerPlaceInBrackets = 0;
  TournamentManager::wins = 0;
  TournamentManager::losses = 0;
  TournamentManager::poolCombatOrder.clear();
  TournamentManager::InFinals = false;
}};

// Gives 0 for an unknown team or when there is no TeamData, so CheckPools turns such a team away.
int SkillOf(int team) {
  TeamData* data = TeamData::single;
  if (!data || team < 0 || team >= static_cast<int>(data->teams.size())) return 0;
  return data->teams[static_cast<size_t>(team)].skill;
}

int TakeAt(std::vector<int>& list, int i) {
  const int v = list[static_cast<size_t>(i)];
  list.erase(list.begin() + i);
  return v;
}
}  // namespace

void TournamentManager::OnCreate() { single = this; }
void TournamentManager::OnDestroy() {
  if (single == this) single = nullptr;
}

Pool* TournamentManager::PoolOf(int team) {
  for (Pool& p : pools)
    if (std::find(p.teams.begin(), p.teams.end(), team) != p.teams.end()) return &p;
  return nullptr;
}

// Compares addresses: `pool` must point into pools, not at a copy such as playerPool.
Pool* TournamentManager::OtherPool(const Pool* pool) {
  for (Pool& p : pools)
    if (&p != pool) return &p;
  return nullptr;
}

std::string TournamentManager::CheckPools(int team) const {
  auto* self = const_cast<TournamentManager*>(this);
  const Pool* mine = self->PoolOf(team);
  if (!mine) return engine::Str("team ", team, " is in no pool");
  const Pool* other = self->OtherPool(mine);
  if (!other) return "the tournament needs two pools";
  // The player's own team is not drawn for, so a pool of five is the smallest that passes: 5 - 1 =
  // 4.
  if (static_cast<int>(mine->teams.size()) - 1 < kQualifiers)
    return engine::Str("the player's pool has ", mine->teams.size() - 1, " other teams; ",
                       kQualifiers, " must qualify");
  if (static_cast<int>(other->teams.size()) < kQualifiers)
    return engine::Str("the other pool has ", other->teams.size(), " teams; ", kQualifiers,
                       " must qualify");
  // DrawQualifiers draws until it has four, so too many teams of skill 0 would keep it looping for
  // ever.
  for (const Pool* p : {mine, other})
    for (int t : p->teams)
      if (SkillOf(t) < 1)
        return engine::Str("team ", t, " has skill ", SkillOf(t), " and can never qualify");
  return "";
}

// Draws until four have come through: each drawn team qualifies with its skill as the chance.
std::vector<int> TournamentManager::DrawQualifiers(std::vector<int> candidates) {
  std::vector<int> winners;
  while (static_cast<int>(winners.size()) < kQualifiers && !candidates.empty()) {
    const int i = engine::Random::Range(0, static_cast<int>(candidates.size()));
    const int r = engine::Random::Range(0, 100);
    // A skill of 70 comes through on r = 0 to 69. A team that fails stays in the draw; one that
    // succeeds leaves it, so none qualifies twice.
    if (r < SkillOf(candidates[static_cast<size_t>(i)])) winners.push_back(TakeAt(candidates, i));
  }
  return winners;
}

bool TournamentManager::Restart(int playerUsingTeam) {
  losses = 0;
  wins = 0;
  InFinals = false;
  // A finished series must not leave its result to the next one.
  WonTourney = false;
  GotSecond = false;
  playerTeam = playerUsingTeam;
  currentGameInSeries = 0;
  playerPlaceInBrackets = 0;
  poolCombatOrder.clear();
  finals.reset();
  semiFinals.reset();
  quarterFinals.reset();

  // The old series is already wiped here, so a refused one leaves zeroed counters and no pool
  // opponents.
  if (std::string problem = CheckPools(playerUsingTeam); !problem.empty()) {
    engine::Log::Error("Tournament: " + problem);
    playerPool = {};
    return false;
  }
  Pool& mine = *PoolOf(playerUsingTeam);
  std::vector<int> others;
  for (int t : mine.teams)
    if (t != playerUsingTeam) others.push_back(t);

  std::vector<int> shuffle = others;
  while (!shuffle.empty())
    poolCombatOrder.push_back(
        TakeAt(shuffle, engine::Random::Range(0, static_cast<int>(shuffle.size()))));

  mine.winners = DrawQualifiers(others);
  std::reverse(mine.winners.begin(), mine.winners.end());  // the last one through is seeded first
  Pool& other = *OtherPool(&mine);
  other.winners = DrawQualifiers(other.teams);
  playerPool = mine;
  return true;
}

// FindNextOpponent adds a win and a game before it picks, so one of each is taken off first: the
// series opens at 0 wins and game 0.
int TournamentManager::FindFirstOpponent() {
  wins -= 1;
  currentGameInSeries -= 1;
  return FindNextOpponent(true);
}

// Winners come back in bracket order, which the pairing of the next round relies on. Brackets
// without the player are an even toss; skill plays no part.
std::vector<int> TournamentManager::BracketWinners(const std::vector<Bracket*>& brackets,
                                                   bool playerWon) const {
  std::vector<int> w;
  for (const Bracket* b : brackets) {
    int winner;
    if (b->Contains(playerTeam))
      winner = playerWon ? playerTeam : b->Other(playerTeam);
    else
      winner = engine::Random::Value() < 0.5f ? b->team1 : b->team2;
    b->ShowResult(winner == b->team1);
    w.push_back(winner);
  }
  return w;
}

int TournamentManager::FindNextOpponent(bool playerWon) {
  if (playerWon) {
    wins += 1;
  } else {
    losses += 1;
    // Each loss costs one seeding place, from index 0 when unbeaten to 3; a fourth loss ends the
    // series.
    playerPlaceInBrackets += 1;
    if (losses > 3) return -1;
  }
  currentGameInSeries += 1;

  if (!poolCombatOrder.empty()) {
    InFinals = false;
    return TakeAt(poolCombatOrder, 0);
  }
  InFinals = true;

  if (!quarterFinals) {
    Pool* mine = PoolOf(playerTeam);
    if (!mine || pools.size() < 2) return -1;
    auto& w = mine->winners;
    // The player pushes the teams below down: after two losses {a, b, c, d} becomes {a, b, player,
    // c, d}, and d is not paired.
    w.insert(w.begin() + std::min<int>(playerPlaceInBrackets, static_cast<int>(w.size())),
             playerTeam);
    const auto& A = pools[0].winners;
    const auto& B = pools[1].winners;
    if (A.size() < kQualifiers || B.size() < kQualifiers) return -1;
    std::array<Bracket, 4> q;
    // Top seeds meet bottom ones: A[0] plays B[3], A[2] plays B[1].
    for (int i = 0; i < 4; ++i)
      q[static_cast<size_t>(i)] =
          Bracket::Create(A[static_cast<size_t>(i)], B[static_cast<size_t>(3 - i)],
                          uiStuff.quarterFinalBrackets[static_cast<size_t>(i)]);
    quarterFinals = q;
    for (const Bracket& b : *quarterFinals)
      if (b.Contains(playerTeam)) return b.Other(playerTeam);
    return -1;
  }
  if (!semiFinals) {
    auto& q = *quarterFinals;
    std::vector<int> w = BracketWinners({&q[0], &q[1], &q[2], &q[3]}, playerWon);
    semiFinals = std::array<Bracket, 2>{Bracket::Create(w[0], w[1], uiStuff.semiFinalBrackets[0]),
                                        Bracket::Create(w[2], w[3], uiStuff.semiFinalBrackets[1])};
    auto it = std::find(w.begin(), w.end(), playerTeam);
    if (it == w.end()) return -1;
    const auto i = it - w.begin();
    // Semi-final pairs are neighbours in w, 0 with 1 and 2 with 3: a player at w[2] meets w[3].
    return i % 2 == 0 ? w[static_cast<size_t>(i + 1)] : w[static_cast<size_t>(i - 1)];
  }
  if (!finals) {
    auto& s = *semiFinals;
    std::vector<int> w = BracketWinners({&s[0], &s[1]}, playerWon);
    finals = Bracket::Create(w[0], w[1], uiStuff.finalBracket);
    for (int t : w)
      if (t != playerTeam) return t;
    return -1;
  }
  // ShowResult is told whether team1 won: for a player who is team2 and loses, false == false
  // gives true.
  finals->ShowResult(playerWon == (finals->team1 == playerTeam));
  if (playerWon)
    WonTourney = true;
  else
    GotSecond = true;
  return -1;
}

int TournamentManager::RequiredRuns() {
  const auto& p = single ? single->runsRequiredProgression : std::vector<int>{};
  // With the default list, six pool games use entries 0 to 5 (8 to 23 runs), and the quarter-final
  // is game 6 with a target of 29.
  if (currentGameInSeries < 0 || currentGameInSeries >= static_cast<int>(p.size()))
    return std::numeric_limits<int>::max();
  return p[static_cast<size_t>(currentGameInSeries)];
}

int TournamentManager::GetCurrentOpponent() {
  return poolCombatOrder.empty() ? -1 : poolCombatOrder.front();
}

}  // namespace cricket
