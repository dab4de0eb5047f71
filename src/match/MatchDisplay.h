#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Sprite;
}
class PlayerPanel;

// The in-match display as the match and its players reach it, with the screens the end of a
// match leads to. The display and the services behind it sit above the match, so the match owns
// this and the display implements it; the match scene's builder hands it to the controller.
class MatchDisplay : public engine::Component {
 public:
  // ---- The display ----
  // Shows or hides the power slider and lets or stops the spin controls taking touches.
  virtual void EnableControls(bool enable) = 0;
  // Back to no spin: the pad and the button's marker at the centre, the spin panel closed.
  virtual void ResetSpin() = 0;
  virtual void SetPrize(float prizeAmount) = 0;
  // The panels of the players with ids "1" and "2"; none when the display has none.
  virtual PlayerPanel* Player1Panel() const = 0;
  virtual PlayerPanel* Player2Panel() const = 0;
  // The picture of a ball by number, none for a number outside the set; and of an empty slot.
  virtual std::shared_ptr<engine::Sprite> GetBallSprite(int ballNumber) const = 0;
  virtual std::shared_ptr<engine::Sprite> GetEmptyBallSprite() const = 0;
  // A one-line message for `seconds`, after those already waiting.
  virtual void ShowToast(const std::string& msg, float seconds) = 0;
  // True while a message is up or waiting.
  virtual bool IsShowingToast() const = 0;
  // How many messages were asked for and have not reached the strip yet.
  virtual int ToastsWaiting() const = 0;
  // A player name as every message and panel shows it.
  virtual std::string FormatName(const std::string& name) const = 0;

  // ---- Where the end of a match leads ----
  // The game's pop-up; a missing action hides its button.
  virtual void ShowPopup(const std::string& heading, const std::string& msg,
                         const std::string& positiveBtnTxt, const std::string& negativeBtnTxt,
                         std::function<void()> positiveAction, std::function<void()> negativeAction,
                         std::function<void()> closeAction) = 0;
  virtual void HidePopup() = 0;
  virtual void PlayButtonSound() = 0;
  // Plays the match again in a fresh copy of its scene.
  virtual void RestartScene() = 0;
  virtual void GoToMainMenu() = 0;
  virtual void ShowEndOfMatchVideo() = 0;
};
