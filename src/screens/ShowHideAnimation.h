#pragma once
// What the pause screen and the pop-up share about their animations: the animator on their own
// object takes their show and hide clips, and the two events those clips send (the end of the
// hide, the swoosh) reach the panel's own handlers.
#include "platform/ui/Animator.h"

namespace screens {

// `Panel` has `anim`, `showClip`, `hideClip`, `HideAnim_OnEnded()` and `PlaySwooshSound()`.
template <class Panel>
void SetUpShowHideAnimation(Panel& panel) {
  if (!panel.anim) panel.anim.Reset(panel.template GetComponent<engine::Animator>());
  if (panel.anim) {
    panel.anim->AddClip(panel.showClip);
    panel.anim->AddClip(panel.hideClip);
  }
  panel.RegisterMessage("HideAnim_OnEnded", [&panel] { panel.HideAnim_OnEnded(); });
  panel.RegisterMessage("PlaySwooshSound", [&panel] { panel.PlaySwooshSound(); });
}

}  // namespace screens
