/*
 * Holds the interaction flag and offers derived controls the drawing that goes with it. Changing
 * the flag repaints nothing: the new tint shows at the next TintImages call.
 */
#include "players/InteractableControl.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void InteractableControl::SetInteraction(bool interactable) { isInteractable = interactable; }

void InteractableControl::TintImages(engine::Image* background, engine::Image* marker) const {
  const engine::Color tint = isInteractable ? normalColor : disabledColor;
  if (background) background->tint = tint;
  if (marker) marker->tint = tint;
}

void InteractableControl::PlaceMarker(const engine::Image* background, engine::Image* marker,
                                      float margin, engine::Vec2 position) {
  engine::RectTransform* markerRect = marker ? marker->rectTransform() : nullptr;
  engine::RectTransform* backgroundRect = background ? background->rectTransform() : nullptr;
  if (!markerRect || !backgroundRect) return;
  const engine::Vec2 size = backgroundRect->size();
  // With a width of 200 and a margin of 0.1, position.x = 1 gives 100 - 20 = 80, which is 20 short
  // of the edge.
  markerRect->anchoredPosition = {position.x * (size.x * 0.5f - size.x * margin),
                                  position.y * (size.y * 0.5f - size.y * margin)};
}
