#pragma once
#include "platform/core/Component.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiEvent.h"

namespace engine {

/// Lets a screen listen to the pointer events of any UI object (a scroll view's press and
/// release) without writing a control. The events carry the pointer's data.
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
 public:
  UiEvent<PointerEventData&> onPointerDown;
  UiEvent<PointerEventData&> onPointerUp;
  UiEvent<PointerEventData&> onPointerClick;

  void OnPointerDown(PointerEventData& eventData) override { onPointerDown.Invoke(eventData); }
  void OnPointerUp(PointerEventData& eventData) override { onPointerUp.Invoke(eventData); }
  void OnPointerClick(PointerEventData& eventData) override { onPointerClick.Invoke(eventData); }
};

}  // namespace engine
