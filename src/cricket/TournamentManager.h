#pragma once
#include <array>
#include <optional>
#include <vector>

#include "cricket/Bracket.h"
#include "cricket/Pool.h"
#include "cricket/UIStuff.h"
#include "platform/core/Component.h"

namespace cricket {

/// The tournament: the player's pool games in a drawn order, then quarter-finals, semi-finals
/// and a final against the qualifiers of the two pools. The series lives in static state, so it
/// outlives the reload of the match scene between games; the brackets start empty with each load.
class TournamentManager : public engine::Component {
 public:
  std::vector<int> runsRequiredProgression = {8, 9, 11, 14, 18, 23, 29, 36, 44, 53};
  UIStuff uiStuff;
  std::vector<Pool> pools;
  std::optional<Bracket> finals;
  std::optional<std::array<Bracket, 2>> semiFinals;
  std::optional<std::array<Bracket, 4>> quarterFinals;

  static inline bool WonTourney = false;
  static inline bool GotSecond = false;
  static inline int playerTeam = 0;
  static inline Pool playerPool;
  static inline int currentGameInSeries = 0;
  static inline int playerPlaceInBrackets = 0;
  static inline int wins = 0;
  static inline int losses = 0;
  static inline std::vector<int> poolCombatOrder;
  static inline bool InFinals = false;
  static inline TournamentManager* single = nullptr;

  /// Starts a new series for the player's team. False (and a log line) when the pools cannot
  /// hold a series for it: the team in no pool, a pool too small for four qualifiers, or a
  /// team that could never qualify.
  bool Restart(int playerUsingTeam);
  int FindFirstOpponent();
  /// The next opponent, or -1 when the series is over for the player.
  int FindNextOpponent(bool playerWon);
  /// The target of the current game; the largest value when the series has none for it.
  static int RequiredRuns();
  static int GetCurrentOpponent();

  /// Why the pools cannot hold a series for `team`; empty when they can.
  std::string CheckPools(int team) const;

  void OnCreate() override;
  void OnDestroy() override;

 private:
  static std::vector<int> DrawQualifiers(std::vector<int> candidates);
  Pool* PoolOf(int team);
  Pool* OtherPool(const Pool* pool);
  std::vector<int> BracketWinners(const std::vector<Bracket*>& brackets, bool playerWon) const;
};

}  // namespace cricket
