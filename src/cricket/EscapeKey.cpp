/*
 * Turns Escape into a toggle of the pause screen or a step back to another scene, going back when
 * there is no pause screen or the object in backWhileShowing is visible.
 */
#include "cricket/EscapeKey.h"

#include "cricket/CricketScenes.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"

namespace cricket {

void EscapeKey::OnUpdate() {
  if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
  const bool choosing = backWhileShowing && backWhileShowing->activeInHierarchy();
  if (pauseScreen && !choosing) {
    pauseScreen->SetActive(!pauseScreen->activeSelf());
    return;
  }
  Back();
}

void EscapeKey::Back() {
  if (backTo < 0)
    CricketScenes::BackToPoolMenu();
  else
    CricketScenes::Load(backTo);
}

}  // namespace cricket
