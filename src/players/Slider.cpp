/*
 * Turns a vertical drag into a power value from 0 to 1 and reports press, drag and release through
 * callbacks. Each drag updates the value, the cue picture and the meter before Dragged is raised,
 * so listeners read current state. Release and ResetSlider both end the pull.
 */
#include "players/Slider.h"

#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

engine::RectTransform* RectOf(const engine::Ref<engine::Image>& image) {
  return image ? image->rectTransform() : nullptr;
}

}  // namespace

void Slider::OnCreate() { anim.Reset(GetComponent<engine::Animator>()); }

void Slider::OnPointerDown(engine::PointerEventData&) {
  touchStarted = true;
  RaiseControlEvent(Pressed);
}

void Slider::OnDrag(engine::PointerEventData& eventData) {
  // ResetSlider clears this flag, so a finger still down after a reset must press again before it
  // can pull.
  if (!touchStarted) return;
  const float track = TrackScreenHeight();
  // Moving down gives a negative delta.y and raises the value: -150 on a track 600 high on screen
  // adds 0.25 at dragSpeed 1.
  if (track > 0.0f) value = engine::Clamp01(value - eventData.delta.y * dragSpeed / track);
  PlaceCuePicture();
  SetMeterAlpha(MeterAlphaFor(value));
  pointerId = eventData.pointerId;
  RaiseControlEvent(Dragged);
}

void Slider::OnPointerUp(engine::PointerEventData&) {
  touchStarted = false;
  // The shot reads the pulled value here, before the slider springs back.
  RaiseControlEvent(Released);
  ResetSlider();
}

void Slider::ResetSlider() {
  value = 0.0f;
  if (engine::RectTransform* cue = RectOf(sliderImg)) cue->anchoredPosition = cueOffset;
  SetMeterAlpha(meterAlphaDeactivated);
  pointerId = -1;
  touchStarted = false;
}

void Slider::ShowSlider() {
  // isEnabled starts true, so showing a slider that was never hidden plays nothing.
  if (isEnabled) return;
  if (anim) anim->Play(sliderShowClip);
  isEnabled = true;
}

void Slider::HideSlider() {
  if (!isEnabled) return;
  if (anim) anim->Play(sliderHideClip);
  isEnabled = false;
}

float Slider::TrackScreenHeight() const {
  engine::RectTransform* track = RectOf(bgImg);
  return track ? track->screenRect().height : 0.0f;
}

float Slider::TrackHeight() const {
  engine::RectTransform* track = RectOf(bgImg);
  return track ? track->rect().height : 0.0f;
}

void Slider::PlaceCuePicture() {
  engine::RectTransform* cue = RectOf(sliderImg);
  if (!cue) return;
  cue->anchoredPosition = {cueOffset.x, cueOffset.y - value * TrackHeight() * draggableHeight};
}

void Slider::SetMeterAlpha(float alpha) {
  if (meterImg) meterImg->color.a = alpha;
}

float Slider::MeterAlphaFor(float v) const {
  return v >= ignoreBelowValue ? engine::Lerp(meterMinAlphaActivated, 1.0f, v)
                               : meterAlphaDeactivated;
}
