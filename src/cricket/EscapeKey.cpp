#include "cricket/EscapeKey.h"

#include "cricket/ClosedByEscape.h"
#include "cricket/CricketScenes.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"

namespace cricket {

namespace {
// The top-most panel shown that Escape closes, if any: components are found in the order they
// were made, and later panels are drawn over earlier ones.
ClosedByEscape* OpenPanel() {
  ClosedByEscape* top = nullptr;
  for (ClosedByEscape* panel : engine::FindObjectsOfType<ClosedByEscape>())
    if (panel->close && panel->sceneObject().activeInHierarchy()) top = panel;
  return top;
}
}  // namespace

void EscapeKey::OnUpdate() {
  if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
  if (ClosedByEscape* panel = OpenPanel()) {
    panel->close();
    return;
  }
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
