/*
 * Builds the power slider, spin button and spin panel in code and wires their references to each
 * other. Each builder creates the pictures first, then adds the control component and points it at
 * those pictures. The sizes of the slider and the spin button follow the slot they are given,
 * while the spin pad has a fixed size. Build collects the finished controls, and AttachTo copies
 * the references into the display, which drives them from then on.
 */
#include "players/ShotControlsKit.h"

#include "platform/core/Engine.h"
#include "platform/render/Art.h"
#include "platform/ui/AnimationClip.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"
#include "players/Slider.h"
#include "players/SpinKnob.h"
#include "players/SpinKnobButton.h"
#include "players/SpinMenu.h"
#include "players/PlayerDisplay.h"

#include <algorithm>

namespace ui = engine::ui;

using engine::Color;
using engine::Image;
using engine::Vec2;

namespace {

// The slider fills its slot at the left edge; hidden, it slides out of the window.
constexpr float SLIDER_SHOWN_X = 0.0f;
constexpr float SLIDER_HIDDEN_OFFSET = 60.0f;
constexpr float SLIDER_SLIDE_SECONDS = 0.25f;
// The spin controls' tint while the turn is not the player's.
const Color SPIN_DISABLED(0.55f, 0.55f, 0.55f, 0.6f);

// Returns the image by reference so that the builders can go on to adjust it and hang children or
// components on its object.
Image& Picture(engine::SceneObject& parent, const std::string& name, const std::string& art,
               Vec2 anchor, Vec2 position, Vec2 size) {
  Image& image = ui::Panel(parent, name, anchor, position, size);
  image.sprite = engine::Art::Load(art);
  return image;
}

// Only the horizontal position is animated, so the slider keeps its height while it eases between
// the two places.
engine::AnimationClip SlideClip(const std::string& name, float fromX, float toX) {
  engine::AnimationClip clip(name);
  clip.Curve("", engine::AnimProperty::AnchoredPositionX,
             engine::AnimationCurve::EaseInOut(0.0f, fromX, SLIDER_SLIDE_SECONDS, toX));
  return clip;
}

// A slot without a RectTransform counts as zero-sized instead of being dereferenced.
Vec2 SizeOf(engine::SceneObject& slot) {
  engine::RectTransform* rect = slot.GetComponent<engine::RectTransform>();
  return rect ? rect->size() : Vec2(0.0f);
}

Slider& BuildSlider(engine::SceneObject& slot) {
  const Vec2 size = SizeOf(slot);
  // A slot of 100 by 600 gives a cue picture of 30 by 560.
  const Vec2 cueSize(size.x * 0.3f, size.y - 40.0f);
  // One slot width plus the extra offset to the left: a slot 100 wide hides the slider at -160.
  const float hiddenX = -(size.x + SLIDER_HIDDEN_OFFSET);
  Image& track = Picture(slot, "PowerSlider", "controls/slider_track.svg", {0.5f, 0.5f},
                         {SLIDER_SHOWN_X, 0.0f}, size);
  track.type = engine::ImageType::Sliced;
  engine::SceneObject& slider = track.sceneObject();
  // Clips the cue picture where it leaves the track. On a 600-high track a full pull lowers it by
  // 450, which puts its lower end well below the track's edge.
  slider.AddComponent<engine::RectMask2D>();

  Image& meter = Picture(slider, "Meter", "controls/power_meter.svg", {0.5f, 0.5f},
                         {size.x * 0.3f, 0.0f}, {size.x * 0.12f, size.y - 40.0f});
  // Kept out of raycasts so that a press lands on the track, whose object carries the Slider.
  meter.raycastTarget = false;
  // The cue picture starts with its tip near the top and is drawn down as the slider is pulled.
  const Vec2 cueRest(-size.x * 0.08f, 4.0f);
  Image& cue = Picture(slider, "Cue", "controls/slider_cue.svg", {0.5f, 0.5f}, cueRest, cueSize);
  cue.raycastTarget = false;

  // Added before the Slider, whose OnCreate looks for an Animator on the same object.
  engine::Animator& anim = slider.AddComponent<engine::Animator>();
  Slider& control = slider.AddComponent<Slider>();
  control.holder.Reset(&slider);
  control.bgImg.Reset(&track);
  control.sliderImg.Reset(&cue);
  control.meterImg.Reset(&meter);
  // The same point the picture was placed at, so ResetSlider brings it back exactly to its
  // starting position.
  control.cueOffset = cueRest;
  // Pulls below 0.05 leave the meter at its idle alpha of 0.2; at 0.05 it jumps to 0.43, then
  // rises to 1 at full pull.
  control.ignoreBelowValue = 0.05f;
  // A full pull moves the cue picture by three quarters of the track's height; the finger still
  // travels a whole track height at dragSpeed 1.
  control.draggableHeight = 0.75f;
  control.dragSpeed = 1.0f;
  control.meterAlphaDeactivated = 0.2f;
  control.meterMinAlphaActivated = 0.4f;
  // The clips take their names from the control's own fields, because ShowSlider and HideSlider
  // play them by those names.
  anim.AddClip(SlideClip(control.sliderShowClip, hiddenX, SLIDER_SHOWN_X));
  anim.AddClip(SlideClip(control.sliderHideClip, SLIDER_SHOWN_X, hiddenX));
  // Starts the meter in the state that ResetSlider returns it to.
  meter.color.a = control.meterAlphaDeactivated;
  return control;
}

SpinKnobButton& BuildSpinButton(engine::SceneObject& slot) {
  const Vec2 size = SizeOf(slot);
  // The smaller side decides, so the ball stays round and fits the slot: 120 by 100 gives a
  // diameter of 92.
  const float diameter = std::min(size.x, size.y) * 0.92f;
  Image& ball = Picture(slot, "SpinButton", "controls/spin_ball.svg", {0.5f, 0.5f}, {0.0f, 0.0f},
                        {diameter, diameter});
  Image& marker = Picture(ball.sceneObject(), "Marker", "controls/spin_marker.svg", {0.5f, 0.5f},
                          {0.0f, 0.0f}, {diameter * 0.22f, diameter * 0.22f});
  marker.raycastTarget = false;
  SpinKnobButton& button = ball.sceneObject().AddComponent<SpinKnobButton>();
  button.bgImg.Reset(&ball);
  button.knobImg.Reset(&marker);
  button.margin = 0.12f;
  button.disabledColor = SPIN_DISABLED;
  return button;
}

// The SpinMenu sits on the outer panel and switches only the holder below it, so the menu's own
// object stays active while the panel is closed.
SpinMenu& BuildSpinMenu(engine::SceneObject& slot) {
  engine::SceneObject& panel =
      ui::Element(slot, "SpinMenu", {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  panel.GetComponent<engine::RectTransform>()->Stretch();
  // The holder dims the table; a press on it (around the pad) closes the panel.
  Image& holder = ui::Panel(panel, "Holder", {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f},
                            Color(0.0f, 0.0f, 0.0f, 0.55f));
  holder.rectTransform()->Stretch();
  Image& pad = Picture(holder.sceneObject(), "SpinPad", "controls/spin_ball.svg", {0.5f, 0.5f},
                       {0.0f, 0.0f}, {380.0f, 380.0f});
  Image& marker = Picture(pad.sceneObject(), "Marker", "controls/spin_marker.svg", {0.5f, 0.5f},
                          {0.0f, 0.0f}, {64.0f, 64.0f});
  marker.raycastTarget = false;

  // The knob sits on the pad itself, so touches on the pad choose a contact point, while the menu
  // handles those around it.
  SpinKnob& knob = pad.sceneObject().AddComponent<SpinKnob>();
  knob.bgImg.Reset(&pad);
  knob.knobImg.Reset(&marker);
  knob.margin = 0.09f;
  knob.disabledColor = SPIN_DISABLED;

  SpinMenu& menu = panel.AddComponent<SpinMenu>();
  menu.holder.Reset(&holder.sceneObject());
  menu.spinKnob.Reset(&knob);
  // Closed only after the wiring is done; ShowMenu activates this same object.
  holder.sceneObject().SetActive(false);
  return menu;
}

}  // namespace

ShotControls ShotControls::Build(engine::SceneObject& sliderSlot,
                                 engine::SceneObject& spinButtonSlot,
                                 engine::SceneObject& spinMenuSlot) {
  ShotControls controls;
  controls.slider.Reset(&BuildSlider(sliderSlot));
  controls.spinButton.Reset(&BuildSpinButton(spinButtonSlot));
  SpinMenu& menu = BuildSpinMenu(spinMenuSlot);
  controls.spinMenu.Reset(&menu);
  // Taken from the menu, so both references name the same pad.
  controls.spinKnob = menu.spinKnob;
  return controls;
}

// The slots are checked before anything is created. If one is missing, the result holds empty
// references and the display keeps those it had.
ShotControls ShotControls::BuildInto(PlayerDisplay& gameUI) {
  if (!gameUI.powerSliderSlot || !gameUI.spinButtonSlot || !gameUI.spinMenuSlot) return {};
  ShotControls controls =
      Build(gameUI.powerSliderSlot->sceneObject(), gameUI.spinButtonSlot->sceneObject(),
            gameUI.spinMenuSlot->sceneObject());
  controls.AttachTo(gameUI);
  return controls;
}

// Overwrites all four references in the display, so attaching an empty ShotControls would clear
// them.
void ShotControls::AttachTo(PlayerDisplay& gameUI) const {
  gameUI.cueSlider = slider;
  gameUI.spinKnobBtn = spinButton;
  gameUI.spinMenu = spinMenu;
  gameUI.spinKnob = spinKnob;
}
