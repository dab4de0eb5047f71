#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/ui/AnimationClip.h"

#include <functional>
#include <string>

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

using PopupAction = std::function<void()>;

// The pop-up itself: heading, message, and up to three buttons (positive, negative, close),
// each with one action. It destroys its own scene object when its hide animation ends.
class PopupHandler : public engine::Component {
 public:
  // Set in the pop-up template.
  engine::Ref<engine::Text> headingTxt;
  engine::Ref<engine::Text> msgTxt;
  engine::Ref<engine::Button> positiveBtn;
  engine::Ref<engine::Text> positiveBtnTxt;
  engine::Ref<engine::Button> negativeBtn;
  engine::Ref<engine::Text> negativeBtnTxt;
  engine::Ref<engine::Button> closeBtn;
  // Played by name on the animator; the hide clip ends with a HideAnim_OnEnded event.
  engine::AnimationClip showClip;
  engine::AnimationClip hideClip;
  // On the same scene object; found when the component is created.
  engine::Ref<engine::Animator> anim;

  // The game's pop-up: its own canvas above every screen, a dimmer that takes the touches, the
  // panel with heading, message, the positive and negative buttons and the close button, and
  // its show and hide animations on real time.
  static engine::Template Prefab();

  void OnCreate() override;

  void SetPositiveBtnAction(PopupAction action);
  void SetNegativeBtnAction(PopupAction action);
  void SetCloseBtnAction(PopupAction action);

  // Hiding one of the pair centres the other; showing puts nothing back where it was.
  void HidePositiveBtn();
  void HideNegativeBtn();
  void HideCloseBtn();
  void ShowPositiveBtn();
  void ShowNegativeBtn();
  void ShowCloseBtn();

  void SetHeading(const std::string& txt);
  void SetMessage(const std::string& txt);
  void SetPositiveBtnTxt(const std::string& txt);
  void SetNegativeBtnTxt(const std::string& txt);

  void ShowPopup();
  void HidePopup();
  void SetPopupVisibility(bool visible);
  // The end of the hide animation.
  void HideAnim_OnEnded();
  // Called by the animations.
  void PlaySwooshSound();

  void SetupPopup(const std::string& heading, const std::string& msg, PopupAction positiveAction,
                  PopupAction negativeAction);
  void ResetBtnActions();
};
