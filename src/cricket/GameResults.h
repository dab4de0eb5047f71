#pragma once
// The player's last cricket games, newest first, kept in the preference store between launches
// for the menu's RESULTS panel: the opponent, the score and whether the game was won.
#include <string>
#include <vector>

namespace cricket {

struct GameResults {
  static constexpr const char* KEY = "CricketResults";
  static constexpr int KEPT = 6;  ///< the panel shows this many; older games are let go

  struct Game {
    std::string opponent;
    int runs = 0;
    int wickets = 0;
    int target = 0;
    bool won = false;
  };

  /// The games kept, newest first. A stored line that cannot be read is skipped.
  static std::vector<Game> Load();
  /// Keeps `game` as the newest.
  static void Add(const Game& game);
  /// One line of the panel, e.g. "v Kestrel Bay   34/2, target 29   WON".
  static std::string Line(const Game& game);
};

}  // namespace cricket
