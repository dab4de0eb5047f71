#pragma once

#include "platform/core/Math.h"
#include "platform/ui/EventHandlers.h"
#include "players/ControlDelegates.h"
#include "players/InteractableControl.h"

namespace engine {
class Image;
}

// The small spin button on the match screen: it shows the chosen contact point and opens the
// spin panel when released.
class SpinKnobButton : public InteractableControl,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler {
 public:
  // Set in the scene.
  engine::Ref<engine::Image> bgImg;
  engine::Ref<engine::Image> knobImg;
  float margin = 0.15f;

  ReleaseDelegate Released;

  void OnPointerDown(engine::PointerEventData&) override {}
  void OnPointerUp(engine::PointerEventData& eventData) override;

  void SetKnobPosition(engine::Vec2 position);
  void SetInteraction(bool interactable) override;
};
