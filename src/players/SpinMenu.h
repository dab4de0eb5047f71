#pragma once

#include "platform/ui/EventHandlers.h"
#include "players/ControlDelegates.h"
#include "players/InteractableControl.h"

class SpinKnob;

// The spin panel that the spin button opens. It holds the spin pad; a press on the panel around
// the pad closes it again.
class SpinMenu : public InteractableControl,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler {
 public:
  // Set in the scene.
  engine::Ref<engine::SceneObject> holder;
  engine::Ref<SpinKnob> spinKnob;

  ReleaseDelegate Released;

  void OnPointerDown(engine::PointerEventData&) override {}
  void OnPointerUp(engine::PointerEventData& eventData) override;

  void ShowMenu();
  void HideMenu();
  bool IsShown() const;
};
