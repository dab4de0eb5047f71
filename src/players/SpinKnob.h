#pragma once

#include "platform/core/Math.h"
#include "platform/ui/EventHandlers.h"
#include "players/ControlDelegates.h"
#include "players/InteractableControl.h"

namespace engine {
class Image;
}

// The large round spin pad: where the finger touches it is where the cue will meet the cue ball,
// kept as a point of the unit disc ((0, 0) the centre, +x right, +y up).
class SpinKnob : public InteractableControl,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
 public:
  // Set in the scene.
  engine::Ref<engine::Image> bgImg;
  engine::Ref<engine::Image> knobImg;
  // Fraction of the pad's size that keeps the marker inside the rim.
  float margin = 0.15f;

  PressDelegate Pressed;
  DragDelegate Dragged;
  ReleaseDelegate Released;

  engine::Vec2 Input() const { return inputVector; }
  int PointerId() const { return pointerId; }

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  void SetKnobPosition(engine::Vec2 position);
  void Reset();
  void SetInteraction(bool interactable) override;

  // The pad point of a local point (relative to the pad's centre): its edges map to +-1 and
  // anything beyond the rim is brought back onto it.
  static engine::Vec2 NormalisedInput(engine::Vec2 localPoint, engine::Vec2 padSize);

 private:
  engine::Vec2 inputVector{0.0f};
  int pointerId = -1;
};
