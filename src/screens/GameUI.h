#pragma once

#include "platform/core/Component.h"

#include <memory>
#include <vector>

namespace engine {
class RectTransform;
class Sprite;
class Text;
}  // namespace engine
class PauseUI;
class PlayerUI;
class PoolManager;
class Slider;
class SpinKnob;
class SpinKnobButton;
class SpinMenu;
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
class GameUI : public engine::Component {
 public:
  // Set in the match scene.
  engine::Ref<PauseUI> pauseUI;
  engine::Ref<PlayerUI> player1UI;  // the player with id "1"
  engine::Ref<PlayerUI> player2UI;  // the player with id "2"
  engine::Ref<engine::Text> prizeTxt;
  engine::Ref<Slider> cueSlider;
  engine::Ref<SpinKnobButton> spinKnobBtn;
  engine::Ref<SpinMenu> spinMenu;
  engine::Ref<SpinKnob> spinKnob;
  engine::Ref<Toast> toastHandler;
  std::shared_ptr<engine::Sprite> emptyBallSprite;
  std::vector<std::shared_ptr<engine::Sprite>> ballSprites;  // by ball number
  engine::Ref<PoolManager> poolManager;

  // The parents left for the shot controls (see above).
  engine::Ref<engine::RectTransform> powerSliderSlot;
  engine::Ref<engine::RectTransform> spinButtonSlot;
  engine::Ref<engine::RectTransform> spinMenuSlot;

  void OnStart() override;
  // Escape is the pause button, and on the pause screen its Resume.
  void OnUpdate() override;

  // Shows or hides the power slider and lets or stops the spin controls taking touches.
  void EnableControls(bool enable);
  bool ControlsEnabled() const { return controlsEnabled; }
  // Back to no spin: the pad and the button's marker at the centre, the spin panel closed.
  void ResetSpin();
  std::shared_ptr<engine::Sprite> GetEmptyBallSprite() const { return emptyBallSprite; }
  // None for a number outside the list.
  std::shared_ptr<engine::Sprite> GetBallSprite(int ballNumber) const;
  // The argument is not used: the label shows what the menus last chose (see the source).
  void SetPrize(float prizeAmount);

  void PauseBtn_OnClick();

 private:
  void OnEscape();

  bool controlsEnabled = false;
};
