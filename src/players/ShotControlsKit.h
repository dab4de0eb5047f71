#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class PlayerDisplay;
class Slider;
class SpinKnob;
class SpinKnobButton;
class SpinMenu;

// The shot controls of the match screen: the power slider at the left edge, the spin button at
// the bottom right, and the spin panel (closed) over the table. The display leaves a parent for
// each (PlayerDisplay's slots); the controls fill or sit centred in it.
struct ShotControls {
  engine::Ref<Slider> slider;
  engine::Ref<SpinKnobButton> spinButton;
  engine::Ref<SpinMenu> spinMenu;
  engine::Ref<SpinKnob> spinKnob;

  static ShotControls Build(engine::SceneObject& sliderSlot, engine::SceneObject& spinButtonSlot,
                            engine::SceneObject& spinMenuSlot);
  // Builds them in the display's slots and hands them to the display, which shows, hides,
  // enables and resets them. Nothing is built when a slot is missing.
  static ShotControls BuildInto(PlayerDisplay& gameUI);
  void AttachTo(PlayerDisplay& gameUI) const;
};
