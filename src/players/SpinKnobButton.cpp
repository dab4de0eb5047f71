/*
 * Reports a release only while interactable, and draws the contact point it is given, since it
 * stores none itself.
 */
#include "players/SpinKnobButton.h"

#include "platform/ui/Image.h"

void SpinKnobButton::OnPointerUp(engine::PointerEventData&) {
  if (isInteractable) RaiseControlEvent(Released);
}

void SpinKnobButton::SetKnobPosition(engine::Vec2 position) {
  PlaceMarker(bgImg.get(), knobImg.get(), margin, position);
}

void SpinKnobButton::SetInteraction(bool interactable) {
  InteractableControl::SetInteraction(interactable);
  TintImages(bgImg.get(), knobImg.get());
}
