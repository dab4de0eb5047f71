#pragma once

#include "platform/core/Component.h"

#include <memory>
#include <vector>

namespace engine {
class Sprite;
class Text;
} // namespace engine
class PlayerUI;
class PoolManager;
class Slider;
class SpinKnob;
class SpinKnobButton;
class SpinMenu;
class Toast;

// The match screen's display: the two player panels, the prize label, the toast, the ball
// pictures and the shot controls.
class GameUI : public engine::Component {
public:
    engine::Ref<PlayerUI> player1UI;
    engine::Ref<PlayerUI> player2UI;
    engine::Ref<engine::Text> prizeTxt;
    engine::Ref<Toast> toastHandler;
    std::shared_ptr<engine::Sprite> emptyBallSprite;
    std::vector<std::shared_ptr<engine::Sprite>> ballSprites; // by ball number
    engine::Ref<PoolManager> poolManager;
    // The shot controls.
    engine::Ref<Slider> cueSlider;
    engine::Ref<SpinKnobButton> spinKnobBtn;
    engine::Ref<SpinMenu> spinMenu;
    engine::Ref<SpinKnob> spinKnob;

    void OnStart() override;

    // Shows or hides the power slider and lets or stops the spin controls taking touches.
    void EnableControls(bool enable);
    bool ControlsEnabled() const { return controlsEnabled; }
    void ResetSpin();
    std::shared_ptr<engine::Sprite> GetEmptyBallSprite() const { return emptyBallSprite; }
    std::shared_ptr<engine::Sprite> GetBallSprite(int ballNumber) const;
    void SetPrize(float prizeAmount);

private:
    bool controlsEnabled = false;
};
