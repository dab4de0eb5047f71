#pragma once
#include <functional>

namespace cricket {

/// The cricket screens load their scenes by number (1 the stadium, 2 the anthem, 3 the match,
/// 0 the menu); where those numbers stand in the build's scene list is the scene list's to say,
/// and it tells this when the cricket scenes are built.
struct CricketScenes {
  static inline int firstPosition = -1;  ///< the position of cricket scene 0; -1: not known
  /// The menu's choice: a tournament rather than a single game.
  static inline bool tournament = false;
  /// Loads cricket scene `number`; false when the scene list has not placed the cricket scenes.
  static bool Load(int number);
  /// Back to the pool game's main menu.
  static void BackToPoolMenu();
};

}  // namespace cricket
