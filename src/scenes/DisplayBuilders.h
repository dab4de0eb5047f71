#pragma once
// The builders of the display pieces the scenes use: the match screen's display and the coin
// label of the menus. (The service objects come from AudioManager::Prefab(),
// PopupManager::Prefab() and AdsManager::Prefab().)
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

class CoinBalanceUI;
class GameUI;
class PoolManager;
class Toast;

namespace screens {

// The match screen's display for a landscape phone (1280 x 720 units, wider screens add room at
// the sides) on a canvas of its own: both player panels across the top with the prize between
// them, the pause button in the top left corner, the toast strip below the panels, the parents
// for the shot controls (GameUI.h) and the pause screen over everything. Answers its GameUI,
// with every reference set but the shot controls; `poolManager` may be given later through
// GameUI::poolManager and PauseUI::poolManager (both are set here when given).
GameUI& BuildMatchDisplay(PoolManager* poolManager = nullptr);

// A coin icon and the balance beside it, anchored in `parent` at `anchor` with its centre at
// `position` (240 x 56 units).
CoinBalanceUI& BuildCoinBalance(engine::SceneObject& parent, engine::Vec2 anchor,
                                engine::Vec2 position);

}  // namespace screens
