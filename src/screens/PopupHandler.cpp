#include "screens/PopupHandler.h"

#include "platform/core/Scene.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/AudioManager.h"
#include "screens/ShowHideAnimation.h"

namespace {

void SetOnlyAction(engine::Button* button, PopupAction action) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(action));
}

void SetButtonShown(engine::Button* button, bool shown) {
  if (button) button->sceneObject().SetActive(shown);
}

void MoveToHorizontalCentre(engine::Button* button) {
  if (!button) return;
  if (engine::RectTransform* rect = button->GetComponent<engine::RectTransform>())
    rect->anchoredPosition.x = 0.0f;
}

void SetLabel(engine::Text* label, const std::string& txt) {
  if (label) label->text = txt;
}

}  // namespace

void PopupHandler::OnCreate() { screens::SetUpShowHideAnimation(*this); }

void PopupHandler::SetPositiveBtnAction(PopupAction action) {
  SetOnlyAction(positiveBtn.get(), std::move(action));
}

void PopupHandler::SetNegativeBtnAction(PopupAction action) {
  SetOnlyAction(negativeBtn.get(), std::move(action));
}

void PopupHandler::SetCloseBtnAction(PopupAction action) {
  SetOnlyAction(closeBtn.get(), std::move(action));
}

void PopupHandler::HidePositiveBtn() {
  SetButtonShown(positiveBtn.get(), false);
  MoveToHorizontalCentre(negativeBtn.get());
}

void PopupHandler::HideNegativeBtn() {
  SetButtonShown(negativeBtn.get(), false);
  MoveToHorizontalCentre(positiveBtn.get());
}

void PopupHandler::HideCloseBtn() { SetButtonShown(closeBtn.get(), false); }

void PopupHandler::ShowPositiveBtn() { SetButtonShown(positiveBtn.get(), true); }

void PopupHandler::ShowNegativeBtn() { SetButtonShown(negativeBtn.get(), true); }

void PopupHandler::ShowCloseBtn() { SetButtonShown(closeBtn.get(), true); }

void PopupHandler::SetHeading(const std::string& txt) { SetLabel(headingTxt.get(), txt); }

void PopupHandler::SetMessage(const std::string& txt) { SetLabel(msgTxt.get(), txt); }

void PopupHandler::SetPositiveBtnTxt(const std::string& txt) {
  SetLabel(positiveBtnTxt.get(), txt);
}

void PopupHandler::SetNegativeBtnTxt(const std::string& txt) {
  SetLabel(negativeBtnTxt.get(), txt);
}

void PopupHandler::ShowPopup() {
  sceneObject().SetActive(true);
  if (anim) anim->Play(showClip.name);
}

void PopupHandler::HidePopup() {
  if (anim) anim->Play(hideClip.name);
}

void PopupHandler::SetPopupVisibility(bool visible) {
  if (visible)
    ShowPopup();
  else
    HidePopup();
}

void PopupHandler::HideAnim_OnEnded() { engine::Destroy(&sceneObject()); }

void PopupHandler::PlaySwooshSound() { AudioManager::SwooshSound(); }

void PopupHandler::SetupPopup(const std::string& heading, const std::string& msg,
                              PopupAction positiveAction, PopupAction negativeAction) {
  SetHeading(heading);
  SetMessage(msg);
  SetPositiveBtnAction(std::move(positiveAction));
  SetNegativeBtnAction(std::move(negativeAction));
}

void PopupHandler::ResetBtnActions() {
  for (engine::Button* button : {positiveBtn.get(), negativeBtn.get(), closeBtn.get()})
    if (button) button->onClick.RemoveAllListeners();
}
