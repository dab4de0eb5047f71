/*
 * Switches the holder on and off; a release only raises Released, so hiding the panel is left to
 * its listener.
 */
#include "players/SpinMenu.h"

#include "platform/core/SceneObject.h"

void SpinMenu::OnPointerUp(engine::PointerEventData&) {
  if (isInteractable) RaiseControlEvent(Released);
}

void SpinMenu::ShowMenu() {
  if (holder) holder->SetActive(true);
}

void SpinMenu::HideMenu() {
  if (holder) holder->SetActive(false);
}

bool SpinMenu::IsShown() const { return holder && holder->activeSelf(); }
