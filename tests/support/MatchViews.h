#pragma once
// A built match scene's display, panels and players are the screens' and players' own classes;
// the match knows them only through its interfaces, and tests read them as what they are.
#include "match/PoolManager.h"
#include "players/Player.h"
#include "screens/GameUI.h"
#include "screens/PlayerUI.h"

inline GameUI& DisplayOf(const PoolManager& match) { return dynamic_cast<GameUI&>(*match.gameUI); }
inline PlayerUI& PanelOf(const Participant& player) {
  return dynamic_cast<PlayerUI&>(*player.ui());
}
