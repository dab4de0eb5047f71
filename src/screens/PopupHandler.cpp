/*
 * Builds the pop-up's object tree and clips, and changes its texts, actions and buttons on
 * request. Setters write through references that BuildPopup filled, skipping a missing one.
 * ShowPopup activates the object and plays the show clip; HidePopup only starts the hide clip,
 * whose last event calls HideAnim_OnEnded to destroy the object. The clips reach their targets by
 * name, so the child name "Panel" and the event method names must match the code here.
 */
#include "screens/PopupHandler.h"

#include "platform/core/Scene.h"
#include "platform/ui/AnimationClip.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/AudioManager.h"
#include "screens/ShowHideAnimation.h"
#include "platform/ui/UiBuild.h"
#include "screens/ScreenStyles.h"

namespace ui = engine::ui;

namespace {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::AnimProperty;
using engine::Color;
using engine::ImageType;
using engine::SceneObject;
using engine::TextAnchor;
using engine::Vec2;

// Over every screen's own canvases.
constexpr int POPUP_CANVAS_ORDER = 100;
const Color DARK_LABEL = Color::Hex(0x3b2200);
const Color DIMMER = Color(0.0f, 0.0f, 0.0f, 0.62f);

// The empty path drives the root's group alpha and "Panel" the child's scale. The panel overshoots
// before it settles: scale 0.6 at the start, 1.05 at 0.2 s, 1.0 at 0.3 s, while the alpha is
// already full at 0.15 s. At 0.1 s the scale is 0.825 and the alpha about 0.67.
AnimationClip PopupShowClip() {
  AnimationClip clip("PopupShow");
  clip.unscaledTime = true;
  clip.Curve("", AnimProperty::GroupAlpha, AnimationCurve::Linear(0.0f, 0.0f, 0.15f, 1.0f));
  clip.Curve("Panel", AnimProperty::Scale,
             AnimationCurve::Polyline({{0.0f, 0.6f}, {0.2f, 1.05f}, {0.3f, 1.0f}}));
  clip.Event(0.0f, "PlaySwooshSound");
  return clip;
}

AnimationClip PopupHideClip() {
  AnimationClip clip("PopupHide");
  clip.unscaledTime = true;
  clip.Curve("", AnimProperty::GroupAlpha, AnimationCurve::Linear(0.0f, 1.0f, 0.2f, 0.0f));
  clip.Curve("Panel", AnimProperty::Scale, AnimationCurve::Linear(0.0f, 1.0f, 0.2f, 0.75f));
  clip.Event(0.0f, "PlaySwooshSound");
  // Placed at 0.2 s, where both curves end: this event destroys the pop-up, so an earlier time
  // would cut the fade short. If the curves are made longer, move it with them.
  clip.Event(0.2f, "HideAnim_OnEnded");
  return clip;
}

void BuildPopup(SceneObject& root) {
  ui::AddCanvas(root, POPUP_CANVAS_ORDER);
  // The target of the clips' alpha curves, which fade the dimmer and the panel together.
  root.AddComponent<engine::CanvasGroup>();
  root.AddComponent<engine::Animator>();
  auto& popup = root.AddComponent<PopupHandler>();
  popup.showClip = PopupShowClip();
  popup.hideClip = PopupHideClip();

  ui::Paint(ui::Fill(root, "Dim"), "", DIMMER).raycastTarget = true;
  SceneObject& panel = ui::Element(root, "Panel", Vec2(0.5f), Vec2(0.0f), Vec2(640.0f, 390.0f));
  ui::Paint(panel, "ui/popup_panel.svg", Color::White(), ImageType::Sliced).raycastTarget = true;

  SceneObject& heading =
      ui::Element(panel, "HeadingBar", Vec2(0.5f, 1.0f), Vec2(0.0f, -6.0f), Vec2(480.0f, 64.0f));
  ui::Paint(heading, "ui/heading_bar.svg", Color::White(), ImageType::Sliced);
  popup.headingTxt = ui::Label(ui::Fill(heading, "Heading", 18, 4, 18, 4), "Text", "",
                               {.size = 26.0f, .color = DARK_LABEL, .bold = true});

  SceneObject& message =
      ui::Element(panel, "Message", Vec2(0.5f), Vec2(0.0f, 26.0f), Vec2(560.0f, 180.0f));
  popup.msgTxt.Reset(&ui::Label(message, "Text", "", {.size = 24.0f}));

  // The pair sits side by side: centres at -145 and 145 with a width of 250 give spans of -270 to
  // -20 and 20 to 270, a gap of 40, with 50 left to each edge of the 640 wide panel. Captions
  // start empty and are set for each message.
  ui::CaptionedButton positive = ui::CaptionButton(
      panel, "PositiveBtn", "", Vec2(0.5f), Vec2(-145.0f, -124.0f), Vec2(250.0f, 76.0f), {},
      screens::kDisplayStyle.WithButton("ui/btn_green.svg"));
  popup.positiveBtn.Reset(&positive.button);
  popup.positiveBtnTxt.Reset(&positive.caption);
  ui::CaptionedButton negative = ui::CaptionButton(
      panel, "NegativeBtn", "", Vec2(0.5f), Vec2(145.0f, -124.0f), Vec2(250.0f, 76.0f), {},
      screens::kDisplayStyle.WithButton("ui/btn_red.svg"));
  popup.negativeBtn.Reset(&negative.button);
  popup.negativeBtnTxt.Reset(&negative.caption);
  popup.closeBtn = ui::IconButton(panel, "CloseBtn", "ui/btn_round_red.svg", "ui/icon_close.svg",
                                  Vec2(1.0f, 1.0f), Vec2(-14.0f, -14.0f), 64.0f, {});
}

// Clears the listeners before adding, so a pop-up that is reused for another message runs the new
// action alone and not the earlier one as well.
void SetOnlyAction(engine::Button* button, PopupAction action) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(action));
}

void SetButtonShown(engine::Button* button, bool shown) {
  if (button) button->sceneObject().SetActive(shown);
}

// Changes x only, so the button stays on its row: hiding the negative button takes the positive
// one from (-145, -124) to (0, -124). The old x is not stored anywhere.
void MoveToHorizontalCentre(engine::Button* button) {
  if (!button) return;
  if (engine::RectTransform* rect = button->GetComponent<engine::RectTransform>())
    rect->anchoredPosition.x = 0.0f;
}

void SetLabel(engine::Text* label, const std::string& txt) {
  if (label) label->text = txt;
}

}  // namespace

engine::Template PopupHandler::Prefab() { return {"Popup", BuildPopup}; }

// Also fills anim, which ShowPopup and HidePopup test before playing a clip.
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

// The mirror of HidePositiveBtn. Calling both leaves neither button visible and both at the
// centre, so showing them again would put one over the other.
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

// Returns while the pop-up is still on screen; the object goes when the clip reaches its end
// event.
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

// Sets the texts and the pair's actions only. Captions, the close button and button visibility
// stay as they were, and the pop-up is not shown.
void PopupHandler::SetupPopup(const std::string& heading, const std::string& msg,
                              PopupAction positiveAction, PopupAction negativeAction) {
  SetHeading(heading);
  SetMessage(msg);
  SetPositiveBtnAction(std::move(positiveAction));
  SetNegativeBtnAction(std::move(negativeAction));
}

// Leaves captions and visibility alone; a button that is still shown has no action until one is
// set again.
void PopupHandler::ResetBtnActions() {
  for (engine::Button* button : {positiveBtn.get(), negativeBtn.get(), closeBtn.get()})
    if (button) button->onClick.RemoveAllListeners();
}
