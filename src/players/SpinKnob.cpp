/*
 * Maps a touch on the pad to a contact point in the unit disc and reports it through callbacks.
 * Dragging stores the point but does not move the marker; that takes a call to SetKnobPosition.
 */
#include "players/SpinKnob.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void SpinKnob::OnPointerDown(engine::PointerEventData& eventData) {
  if (!isInteractable) return;
  // A tap already chooses the contact point.
  OnDrag(eventData);
  RaiseControlEvent(Pressed);
}

void SpinKnob::OnDrag(engine::PointerEventData& eventData) {
  if (!isInteractable) return;
  engine::RectTransform* pad = bgImg ? bgImg->rectTransform() : nullptr;
  engine::Vec2 local(0.0f);
  if (pad && pad->ScreenPointToLocalPoint(eventData.position, local, eventData.pressEventCamera)) {
    inputVector = NormalisedInput(local, pad->size());
    pointerId = eventData.pointerId;
  }
  // Reported even when the point could not be read, so the markers follow what is stored.
  RaiseControlEvent(Dragged);
}

void SpinKnob::OnPointerUp(engine::PointerEventData&) {
  if (!isInteractable) return;
  // Raised before the pointer id is cleared, so listeners can still read which finger it was.
  RaiseControlEvent(Released);
  pointerId = -1;
}

void SpinKnob::SetKnobPosition(engine::Vec2 position) {
  PlaceMarker(bgImg.get(), knobImg.get(), margin, position);
}

// Centres both the stored point and the marker without raising a callback.
void SpinKnob::Reset() {
  inputVector = engine::Vec2(0.0f);
  if (engine::RectTransform* marker = knobImg ? knobImg->rectTransform() : nullptr)
    marker->anchoredPosition = engine::Vec2(0.0f);
  pointerId = -1;
}

void SpinKnob::SetInteraction(bool interactable) {
  InteractableControl::SetInteraction(interactable);
  TintImages(bgImg.get(), knobImg.get());
}

engine::Vec2 SpinKnob::NormalisedInput(engine::Vec2 localPoint, engine::Vec2 padSize) {
  if (padSize.x <= 0.0f || padSize.y <= 0.0f) return engine::Vec2(0.0f);
  engine::Vec2 v(localPoint.x / padSize.x * 2.0f, localPoint.y / padSize.y * 2.0f);
  // On a 380 pad, local (190, 95) becomes (1, 0.5), whose length of about 1.12 is scaled back to
  // roughly (0.89, 0.45).
  if (engine::Length(v) > 1.0f) v = engine::Normalize(v);
  return v;
}
