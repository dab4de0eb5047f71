/*
 * Turns pointer events into a tint and a click call. The handlers record press and hover and
 * retint at once; OnLateUpdate retints too, which catches changes that send no event, such as a
 * canvas group switching off interaction.
 */
#include "platform/ui/Button.h"

#include "platform/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
  return interactable && CanvasGroup::AllowsInteraction(sceneObject());
}

Color Button::currentTint() const {
  if (!IsInteractable()) return colors.disabledColor;
  if (isPressed()) return colors.pressedColor;
  return colors.normalColor;
}

void Button::ApplyTint() {
  if (Graphic* g = targetGraphic.get()) g->tint = currentTint();
}

void Button::OnCreate() {
  if (!targetGraphic) targetGraphic.Reset(GetComponent<Graphic>());
}

void Button::OnLateUpdate() { ApplyTint(); }

void Button::OnDisable() {
  // The EventSystem skips disabled components, so the release might not arrive to clear these.
  pressed_ = false;
  inside_ = false;
  ApplyTint();
}

void Button::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  inside_ = true;
  ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
  // Not gated by IsInteractable, or a button disabled while held would stay pressed.
  pressed_ = false;
  ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerEnter(PointerEventData&) {
  inside_ = true;
  ApplyTint();
}

void Button::OnPointerExit(PointerEventData&) {
  inside_ = false;
  ApplyTint();
}

}  // namespace engine
