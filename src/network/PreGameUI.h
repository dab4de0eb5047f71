#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class SceneObject;
}
class MatchMakerPlayerUI;

// The pre-game screen of the networked match: this device's player and the opponent while the
// devices wait for each other (and again as the result screen), the coin icons of the stakes
// chosen, and Back.
class PreGameUI : public engine::Component {
 public:
  // The stakes whose coin icons the screen has, in the order of `Coins`.
  static constexpr std::array<int, 5> STAKES = {200, 500, 700, 900, 1100};

  engine::Ref<MatchMakerPlayerUI> thisPlayerUI;
  engine::Ref<MatchMakerPlayerUI> otherPlayerUI;
  std::array<engine::Ref<engine::SceneObject>, 5> Coins;

  void OnStart() override;

  void ShowUI();
  void HideUI();
  void BackBtn_OnClick();
};
