#pragma once

#include <array>
#include <string>

#include "network/NoticeBoard.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class SceneObject;
class Text;
}
class MatchMakerPlayerUI;
class Toast;

// The pre-game screen of the networked match: this device's player and the opponent while the
// devices wait for each other (and again as the result screen), the coin icons of the stakes
// chosen, and Back.
class PreGameUI : public engine::Component, public NoticeBoard {
 public:
  // The stakes whose coin icons the screen has, in the order of `Coins`.
  static constexpr std::array<int, 5> STAKES = {200, 500, 700, 900, 1100};

  engine::Ref<MatchMakerPlayerUI> thisPlayerUI;
  engine::Ref<MatchMakerPlayerUI> otherPlayerUI;
  std::array<engine::Ref<engine::SceneObject>, 5> Coins;
  // The line that says what the screen is doing while it waits, and the strip of its notices.
  engine::Ref<engine::Text> statusTxt;
  engine::Ref<Toast> toast;

  static constexpr const char* LOOKING_FOR_OPPONENT = "Looking for an opponent\u2026";
  static constexpr const char* WAITING_FOR_PLAYER = "Waiting for a player to join ";
  static constexpr const char* JOINING = "Joining the game\u2026";
  static constexpr const char* SERVER_DID_NOT_ANSWER = "The match server did not answer.";

  void OnStart() override;
  void OnUpdate() override;

  void ShowUI();
  void HideUI();
  void BackBtn_OnClick();
  // A notice for `seconds`, before the screen moves on.
  void ShowNotice(const std::string& msg, float seconds) override;
  // What the status line says now: nothing once the opponent is known.
  std::string StatusText() const;
};
