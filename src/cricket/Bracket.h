#pragma once
#include "cricket/BracketUI.h"

namespace cricket {

/// One knock-out game between two team indices, shown on its display.
struct Bracket {
  int team1 = -1;
  int team2 = -1;
  BracketUI myUI;

  /// A bracket of the two teams; their names go onto `ui` at once.
  static Bracket Create(int team1, int team2, const BracketUI& ui);
  bool Contains(int team) const { return team1 == team || team2 == team; }
  int Other(int team) const { return team == team1 ? team2 : team1; }
  /// Marks the result on the display.
  void ShowResult(bool team1Won) const;
};

}  // namespace cricket
