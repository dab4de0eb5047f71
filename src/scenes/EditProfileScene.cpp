/*
 * Builds the profile screen: a name field, a sliding row of avatars, and the Cancel and OK
 * buttons. The entry function puts an EditProfileUI on an object of its own and hands it
 * references to the widgets and the two templates for the row's items. The helpers then wire
 * scrolling, touches, arrows, buttons and the back key to that component's handlers. The code here
 * holds no state of its own; what a handler does is decided in EditProfileUI.
 */
#include "scenes/EditProfileScene.h"

#include "platform/core/Scene.h"
#include "platform/render/Art.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "screens/AvatarItem.h"
#include "screens/AutoplayStep.h"
#include "screens/BackKeyHandler.h"
#include "screens/EditProfileUI.h"
#include "screens/Formatter.h"
#include "screens/Loader.h"
#include "screens/ScreenStyles.h"
#include "screens/SaveNotice.h"

namespace ui = engine::ui;

using namespace engine;

namespace {

// The carousel: a fixed-width window so the end items can centre the first and last avatars.
constexpr float kViewWidth = 960.0f;
constexpr float kViewHeight = 250.0f;
// The row sits a little below the screen's middle, under its caption.
constexpr float kRowY = -44.0f;
// With these widths kEndWidth is 480 - 95 = 385, so avatar 0 is centred at 385 + 95 = 480, the
// middle of the window.
constexpr float kSlotWidth = 190.0f;
constexpr float kAvatarSize = 176.0f;
// An end item is as wide as it takes for avatar 0 to sit in the middle at the row's left end.
constexpr float kEndWidth = kViewWidth * 0.5f - kSlotWidth * 0.5f;

// A shade starts fully transparent, and its raycast is off so that it cannot take the touches
// meant for the scroll view beneath the finger.
SceneObject& Overlay(SceneObject& avatar, const std::string& name, const std::string& art) {
  SceneObject& o = ui::Fill(avatar, name);
  Image& image = ui::Picture(o, art);
  image.raycastTarget = false;
  image.color.a = 0.0f;
  return o;
}

// One slot of the row; the avatar inside it grows and shrinks without moving its neighbours.
Template AvatarItemPrefab() {
  return {
      "AvatarSlot", [](SceneObject& slot) {
        slot.AddComponent<RectTransform>().sizeDelta = Vec2(kSlotWidth, kViewHeight);
        // The 6 unit lift is repeated by the empty rings and the spotlight; change all three
        // together or the avatars leave their circles.
        SceneObject& avatar =
            ui::Element(slot, "Avatar", Vec2(0.5f), Vec2(0.0f, 6.0f), Vec2(kAvatarSize));
        AvatarItem& item = avatar.AddComponent<AvatarItem>();
        Image& picture = ui::Picture(ui::Fill(avatar, "Picture"), "avatars/player.svg");
        picture.raycastTarget = false;
        item.avatarImg = Ref<Image>(&picture);
        item.alphaLeft =
            Ref<Image>(Overlay(avatar, "ShadeLeft", "menu/shade_left.svg").GetComponent<Image>());
        item.alphaRight =
            Ref<Image>(Overlay(avatar, "ShadeRight", "menu/shade_right.svg").GetComponent<Image>());
        // The empty rings use the same 0.58, about 102 units across, so that they match the
        // smallest avatar.
        item.minSize = 0.58f;
        item.maxSize = 1.0f;
      }};
}

// An end of the row: it lets the first and last avatars reach the middle, and shows faint empty
// rings where avatars would stand, so the strip never shows a bare gap beside the chosen one.
Template AvatarItemEmptyPrefab() {
  return {"AvatarSlotEmpty", [](SceneObject& slot) {
            slot.AddComponent<RectTransform>().sizeDelta = Vec2(kEndWidth, kViewHeight);
            // The rings stand one slot apart from the end's middle outwards; the end is the
            // same at both ends of the row, so the rings are placed symmetrically.
            for (float x : {-kSlotWidth * 0.5f, kSlotWidth * 0.5f}) {
              // The rings stand 95 units either side of the middle of a 385 unit end. The nearer
              // one is 97.5 from the end's edge, so it is 192.5 from the centre of the
              // neighbouring avatar, close to the 190 of a slot.
              SceneObject& ring = ui::Element(slot, "EmptyRing", Vec2(0.5f), Vec2(x, 6.0f),
                                              Vec2(kAvatarSize * 0.58f));
              Image& picture = ui::Picture(ring, "menu/avatar_frame.svg");
              picture.raycastTarget = false;
              picture.color.a = 0.18f;
            }
          }};
}

void BuildBackdrop(SceneObject& canvas) {
  ui::Backdrop(canvas, Art::Load("menu/background.svg"));
  SceneObject& title =
      ui::Element(canvas, "Title", Vec2(0.5f, 1.0f), Vec2(0.0f, -62.0f), Vec2(700.0f, 64.0f));
  ui::Label(title, "Label", "YOUR PROFILE",
            {.size = 44.0f, .color = screens::kMenuStyle.accent, .bold = true});
}

// The caption and field hang from the top edge, the carousel from the centre and the buttons from
// the bottom, so a change in canvas height alters the gaps between them.
InputField& BuildNameField(SceneObject& canvas) {
  SceneObject& caption = ui::Element(canvas, "NameCaption", Vec2(0.5f, 1.0f), Vec2(0.0f, -124.0f),
                                     Vec2(520.0f, 30.0f));
  ui::Label(caption, "Label", "YOUR NAME",
            {.size = 20.0f, .color = screens::kMenuStyle.mutedInk, .bold = true});
  InputField& field = ui::TextInput(canvas, "NameField", Vec2(0.5f, 1.0f), Vec2(0.0f, -174.0f),
                                    Vec2(520.0f, 68.0f), "Type your name", 30.0f);
  // The Image must sit on the field's own object, because it is used straight away to swap in the
  // frame.
  Image* box = field.GetComponent<Image>();
  box->sprite = Art::Load("menu/field.svg");
  // Slicing keeps the frame's corners in shape when the picture is stretched to the wide field.
  box->type = ImageType::Sliced;
  field.characterLimit = Formatter::NAME_MAX_LENGTH;
  if (Text* text = field.textComponent.get()) {
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::Hex(0x14261f);
    text->bold = true;
  }
  // The cast gives null when the placeholder is unset or is not a Text, and the hint then keeps
  // its alignment.
  if (Text* hint = dynamic_cast<Text*>(field.placeholder.get()))
    hint->alignment = TextAnchor::MiddleCenter;
  // The pencil is a decoration inside the right end of the field; with its raycast off, a tap on
  // it goes through to the field.
  SceneObject& pencil =
      ui::Element(field.sceneObject(), "Pencil", Vec2(1.0f, 0.5f), Vec2(-34.0f, 0.0f), Vec2(30.0f));
  ui::Picture(pencil, "menu/pencil.svg").raycastTarget = false;
  return field;
}

// Fills in the scroll view, holder and name label of `ui`, which must already exist. No avatars
// are created here.
void BuildCarousel(SceneObject& canvas, EditProfileUI& ui) {
  SceneObject& caption =
      ui::Element(canvas, "AvatarCaption", Vec2(0.5f), Vec2(0.0f, 106.0f), Vec2(520.0f, 30.0f));
  ui::Label(caption, "Label", "CHOOSE YOUR AVATAR",
            {.size = 20.0f, .color = screens::kMenuStyle.mutedInk, .bold = true});

  // The strip is 1000 x 270, showing 20 units beyond the window at each side and 10 above and
  // below. It is a child of the canvas, not of the scroll content, so it stays still while the row
  // slides.
  SceneObject& strip = ui::Element(canvas, "AvatarStrip", Vec2(0.5f), Vec2(0.0f, kRowY),
                                   Vec2(kViewWidth + 40.0f, kViewHeight + 20.0f));
  ui::Picture(strip, "menu/strip.svg", true);
  // At 210 units across, the spotlight leaves a 17 unit rim around a full-size avatar.
  SceneObject& spot =
      ui::Element(strip, "Spotlight", Vec2(0.5f), Vec2(0.0f, 6.0f), Vec2(kAvatarSize + 34.0f));
  ui::Picture(spot, "menu/avatar_spot.svg").raycastTarget = false;

  ScrollRect& scroll = ui::HorizontalScrollView(canvas, "Avatars", Vec2(0.5f), Vec2(0.0f, kRowY),
                                                Vec2(kViewWidth, kViewHeight));
  scroll.inertia = false;  // letting go glides to the nearest avatar instead
  scroll.elasticity = 0.12f;
  ui.avatarsScrollRect = Ref<ScrollRect>(&scroll);
  ui.avatarsHolder = scroll.content;
  Ref<EditProfileUI> self(&ui);
  scroll.onValueChanged.AddListener([self](Vec2) {
    if (self) self->AvatarsScrollRect_OnValueChanged();
  });
  // Press and release are reported separately from scrolling, so EditProfileUI can tell a held row
  // from one that has been let go.
  EventTrigger& touches = scroll.sceneObject().AddComponent<EventTrigger>();
  touches.onPointerDown.AddListener([self](PointerEventData&) {
    if (self) self->AvatarsScrollRect_OnPointerDown();
  });
  touches.onPointerUp.AddListener([self](PointerEventData&) {
    if (self) self->AvatarsScrollRect_OnPointerUp();
  });

  SceneObject& name =
      ui::Element(canvas, "AvatarName", Vec2(0.5f), Vec2(0.0f, kRowY - kViewHeight * 0.5f - 36.0f),
                  Vec2(400.0f, 36.0f));
  ui.avatarNameTxt = Ref<Text>(&ui::Label(
      name, "Label", "", {.size = 26.0f, .color = screens::kMenuStyle.accent, .bold = true}));

  // This gives 538, so a 76 unit arrow has its inner edge at 500, just where the strip ends.
  const float arrowX = kViewWidth * 0.5f + 58.0f;
  ui::IconButton(canvas, "PreviousAvatar", "menu/arrow_left.svg", Vec2(0.5f), Vec2(-arrowX, kRowY),
                 76.0f, [self] {
                   if (self) self->PreviousAvatarBtn_OnClick();
                 });
  ui::IconButton(canvas, "NextAvatar", "menu/arrow_right.svg", Vec2(0.5f), Vec2(arrowX, kRowY),
                 76.0f, [self] {
                   if (self) self->NextAvatarBtn_OnClick();
                 });
}

// Escape is the Cancel button.
void BuildButtons(SceneObject& canvas, EditProfileUI& ui) {
  // The handlers keep a Ref and test it on each call, since the canvas and the EditProfileUI
  // object are separate and either may go first.
  Ref<EditProfileUI> self(&ui);
  auto cancel = [self] {
    if (self) self->CancelBtn_OnClick();
  };
  ui.sceneObject().AddComponent<BackKeyHandler>().Add(cancel);
  ui::CaptionButton(canvas, "CancelButton", "CANCEL", Vec2(0.5f, 0.0f), Vec2(-150.0f, 76.0f),
                    Vec2(240.0f, 72.0f), cancel,
                    screens::kMenuStyle.WithButton("menu/button_dark.svg", screens::kMenuStyle.ink))
      .button;
  // One handler serves both the OK button and the autoplay step, so autoplay takes the same path
  // as a player's press.
  auto ok = [self] {
    if (self) self->OkBtn_OnClick();
  };
  ui::CaptionButton(canvas, "OkButton", "OK", Vec2(0.5f, 0.0f), Vec2(150.0f, 76.0f),
                    Vec2(240.0f, 72.0f), ok, screens::kMenuStyle)
      .button;
  ui.sceneObject().AddComponent<AutoplayStep>().step = ok;
}

}  // namespace

// The EditProfileUI is created before the carousel and buttons because both write to it. If the
// avatar list fails to load, an empty list takes its place and the screen is still built.
void BuildEditProfileScene() {
  Instantiate(Loader::Prefab());
  ui::ScreenCamera(screens::kMenuStyle);
  SceneObject& canvas = ui::Canvas("EditProfileCanvas");
  BuildBackdrop(canvas);

  SceneObject& screen = CreateObject("EditProfileUI");
  EditProfileUI& ui = screen.AddComponent<EditProfileUI>();
  ui.avatarsList = AvatarsList::Load().value_or(AvatarsList{});
  ui.avatarItemPrefab = AvatarItemPrefab();
  ui.avatarItemEmptyPrefab = AvatarItemEmptyPrefab();
  ui.nameField = Ref<InputField>(&BuildNameField(canvas));
  BuildCarousel(canvas, ui);
  BuildButtons(canvas, ui);
  SaveNotice::Build(canvas);
}
