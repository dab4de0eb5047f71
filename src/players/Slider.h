#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/EventHandlers.h"
#include "players/ControlDelegates.h"

#include <string>

namespace engine {
class Animator;
class Image;
}  // namespace engine

// The power slider: the finger pulls the cue picture down its track to choose the power and lets
// go to strike. It only produces the value and the callbacks; the cue that has the turn makes the
// shot from its Released callback, which runs before the slider springs back.
class Slider : public engine::Component,
               public engine::IPointerDownHandler,
               public engine::IDragHandler,
               public engine::IPointerUpHandler {
 public:
  // Set in the scene.
  engine::Ref<engine::SceneObject> holder;
  engine::Ref<engine::Image> bgImg;
  engine::Ref<engine::Image> sliderImg;
  engine::Ref<engine::Image> meterImg;
  engine::Vec2 cueOffset{0.0f};
  float ignoreBelowValue = 0.05f;
  float draggableHeight = 1.0f;
  float dragSpeed = 1.0f;
  float meterAlphaDeactivated = 0.25f;
  float meterMinAlphaActivated = 0.4f;
  // The show and hide animations, played on the slider's animator by name.
  std::string sliderShowClip = "SliderShow";
  std::string sliderHideClip = "SliderHide";

  PressDelegate Pressed;
  DragDelegate Dragged;
  ReleaseDelegate Released;

  float Value() const { return value; }
  int PointerId() const { return pointerId; }
  bool IsEnabled() const { return isEnabled; }

  void OnCreate() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  void ResetSlider();
  void ShowSlider();
  void HideSlider();

 private:
  // The track's height on screen: one track height of finger travel spans the whole range.
  float TrackScreenHeight() const;
  float TrackHeight() const;
  void PlaceCuePicture();
  void SetMeterAlpha(float alpha);
  float MeterAlphaFor(float v) const;

  engine::Ref<engine::Animator> anim;
  float value = 0.0f;
  int pointerId = -1;
  bool touchStarted = false;
  bool isEnabled = true;
};
