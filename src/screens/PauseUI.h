#pragma once

#include "platform/core/Component.h"
#include "platform/ui/AnimationClip.h"

namespace engine {
class Animator;
}
class PoolManager;

// The pause screen: Resume, Close and Quit. The match is paused while it is up (its clock
// stopped), so its animations run on real time.
class PauseUI : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<engine::SceneObject> holder;
  engine::AnimationClip showClip;
  engine::AnimationClip hideClip;  // ends with a HideAnim_OnEnded event
  engine::Ref<PoolManager> poolManager;
  // On the same scene object; found when the component is created.
  engine::Ref<engine::Animator> anim;

  void OnCreate() override;

  void ShowPauseUI();
  void HidePauseUI();
  void HideAnim_OnEnded();
  // From ShowPauseUI until HidePauseUI: the screen is up, or coming up.
  bool IsOpen() const { return isOpen; }

  void ResumeBtn_OnClick();
  void CloseBtn_OnClick();
  // Leaves the match for the main menu: no result, no coins change.
  void QuitBtn_OnClick();

  // Called by the panel's animations.
  void PlaySwooshSound();

 private:
  bool isOpen = false;
};
