#pragma once

#include "platform/core/Component.h"

#include <memory>
#include <string>

namespace engine {
class Sprite;
}

// One player's panel of the pre-game screen as the networked match reaches it: the name, the
// avatar, the end of the waiting animation and the winner's mark.
class MatchMakerPanel : public engine::Component {
 public:
  virtual void SetName(const std::string& name) = 0;
  virtual void SetAvatar(std::shared_ptr<engine::Sprite> sprite) = 0;
  virtual void StopFindAnim() = 0;
  // An empty prize text hides the prize line.
  virtual void MarkWinner(const std::string& prizeTxt) = 0;
};

// The pre-game screen of the networked match scene, shown while the devices wait for each other
// and again as the result screen. The networked match sits above the screens, so it finds the
// screen in the scene by this interface; a scene without one shows no pre-game screen.
class PreGameScreen : public engine::Component {
 public:
  virtual void ShowUI() = 0;
  virtual void HideUI() = 0;
  // This device's player's panel, and the opponent's; none when the screen has none.
  virtual MatchMakerPanel* ThisPlayerPanel() const = 0;
  virtual MatchMakerPanel* OtherPlayerPanel() const = 0;
};
