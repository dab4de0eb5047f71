#pragma once

#include "players/PlayerDisplay.h"

#include <memory>
#include <vector>

namespace engine {
class Sprite;
class Text;
}  // namespace engine
class PauseUI;
class PlayerUI;
class PoolManager;
class Toast;

// The match screen's display: the two player panels, the prize label, the shot controls, the
// toast, the ball pictures and the pause screen, and the pause button's handler.
//
// Where the shot controls go. `screens::BuildMatchDisplay` leaves three empty parents on the
// match canvas for them, each a RectTransform the controls fill or sit centred in:
//   `powerSliderSlot`  left edge, vertically centred below the player panels, 96 x 440 units:
//                      the power slider (its track runs the slot's height).
//   `spinButtonSlot`   bottom right corner, 120 x 120 units: the small spin button.
//   `spinMenuSlot`     the whole screen, above the table and the controls, below the toast and
//                      the pause screen: the spin panel (its holder, a dimmer and the pad).
// Whoever builds the controls puts them under these and sets `cueSlider`, `spinKnobBtn`,
// `spinMenu` and `spinKnob`. GameUI calls on them only: ShowSlider, HideSlider,
// SetInteraction(bool), Reset, Input, SetKnobPosition(Vec2) and HideMenu.
class GameUI : public PlayerDisplay {
 public:
  // Set in the match scene.
  engine::Ref<PauseUI> pauseUI;
  engine::Ref<PlayerUI> player1UI;  // the player with id "1"
  engine::Ref<PlayerUI> player2UI;  // the player with id "2"
  engine::Ref<engine::Text> prizeTxt;
  engine::Ref<Toast> toastHandler;
  std::shared_ptr<engine::Sprite> emptyBallSprite;
  std::vector<std::shared_ptr<engine::Sprite>> ballSprites;  // by ball number
  engine::Ref<PoolManager> poolManager;

  void OnStart() override;
  // Escape is the pause button, and on the pause screen its Resume.
  void OnUpdate() override;

  void EnableControls(bool enable) override;
  bool ControlsEnabled() const { return controlsEnabled; }
  void ResetSpin() override;
  std::shared_ptr<engine::Sprite> GetEmptyBallSprite() const override { return emptyBallSprite; }
  std::shared_ptr<engine::Sprite> GetBallSprite(int ballNumber) const override;
  // The argument is not used: the label shows what the menus last chose (see the source).
  void SetPrize(float prizeAmount) override;
  PlayerPanel* Player1Panel() const override;
  PlayerPanel* Player2Panel() const override;
  void ShowToast(const std::string& msg, float seconds) override;
  bool IsShowingToast() const override;
  int ToastsWaiting() const override;
  std::string FormatName(const std::string& name) const override;

  // The end of a match goes through the pop-up, navigation, audio and advertising services.
  void ShowPopup(const std::string& heading, const std::string& msg,
                 const std::string& positiveBtnTxt, const std::string& negativeBtnTxt,
                 std::function<void()> positiveAction, std::function<void()> negativeAction,
                 std::function<void()> closeAction) override;
  void HidePopup() override;
  void PlayButtonSound() override;
  void RestartScene() override;
  void GoToMainMenu() override;
  void ShowEndOfMatchVideo() override;

  void PauseBtn_OnClick();

 private:
  void OnEscape();

  bool controlsEnabled = false;
};
