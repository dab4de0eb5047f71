#pragma once

#include "match/MatchDisplay.h"
#include "platform/core/Ref.h"

namespace engine {
class RectTransform;
}
class Slider;
class SpinKnob;
class SpinKnobButton;
class SpinMenu;

// The in-match display as the players reach it: what the match sees of it, and the shot controls
// the cue drives. The display sits above the players, so they know it only through this.
class PlayerDisplay : public MatchDisplay {
 public:
  // Set by whoever builds the shot controls into the display.
  engine::Ref<Slider> cueSlider;
  engine::Ref<SpinKnobButton> spinKnobBtn;
  engine::Ref<SpinMenu> spinMenu;
  engine::Ref<SpinKnob> spinKnob;

  // The empty parents the display leaves for the shot controls (see GameUI).
  engine::Ref<engine::RectTransform> powerSliderSlot;
  engine::Ref<engine::RectTransform> spinButtonSlot;
  engine::Ref<engine::RectTransform> spinMenuSlot;
};
