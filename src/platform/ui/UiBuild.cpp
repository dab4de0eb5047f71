/*
 * Builds scene objects for screens by creating an object under a parent, giving it a rectangle,
 * and then adding images, labels and controls to it. The larger builders are made from the small
 * ones: Element and Fill set the rectangle, Picture, Paint and Panel add an image, Label adds
 * text, and Clickable turns the result into a button. Order matters, because Clickable looks up an
 * image that is already on the object. Touch handling is shared in the same way: labels and
 * painted images let touches through, so a press lands on the control beneath them.
 */
#include "platform/ui/UiBuild.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/render/Art.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace engine::ui {

SceneObject& Canvas(const std::string& name, int sortingOrder) {
  SceneObject& o = Engine::Get().CreateObject(name);
  AddCanvas(o, sortingOrder);
  return o;
}

engine::Canvas& AddCanvas(SceneObject& object, int sortingOrder) {
  EventSystem::EnsureExists();
  object.AddComponent<RectTransform>();
  engine::Canvas& canvas = object.AddComponent<engine::Canvas>();
  canvas.referenceResolution = Vec2(1280.0f, 720.0f);
  // The height match on landscape phones and wider windows; on a squarer window the width,
  // so that nothing laid out for the landscape screen falls off its sides.
  canvas.expand = true;
  canvas.sortingOrder = sortingOrder;
  return canvas;
}

SceneObject& ScreenCamera(const Style& style) {
  SceneObject& o = Engine::Get().CreateObject("Main Camera");
  o.tag = "MainCamera";
  o.AddComponent<Camera>().backgroundColor = style.backdrop;
  return o;
}

SceneObject& Element(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                     Vec2 size, Vec2 pivot) {
  SceneObject& o = Engine::Get().CreateObject(name, &parent);
  RectTransform& rt = o.AddComponent<RectTransform>();
  // Both anchors sit on one point, so the rectangle does not stretch with its parent and sizeDelta
  // is its actual size.
  rt.anchorMin = rt.anchorMax = anchor;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  rt.pivot = pivot;
  return o;
}

SceneObject& Fill(SceneObject& parent, const std::string& name, float left, float bottom,
                  float right, float top) {
  SceneObject& o = Engine::Get().CreateObject(name, &parent);
  o.AddComponent<RectTransform>().Stretch(left, bottom, right, top);
  return o;
}

Image& Picture(SceneObject& object, const std::string& art, bool sliced) {
  Image& image = object.AddComponent<Image>();
  image.sprite = Art::Load(art);
  image.type = sliced ? ImageType::Sliced : ImageType::Simple;
  // Sliced art must stretch to fill the rectangle, so only plain art keeps its aspect. Unlike
  // Paint, raycastTarget is left as the Image component sets it.
  image.preserveAspect = !sliced;
  return image;
}

Image& Paint(SceneObject& object, const std::string& art, Color color, ImageType type) {
  Image& image = object.AddComponent<Image>();
  // With an empty name no sprite is loaded, which leaves the rectangle to be drawn in the colour
  // alone.
  if (!art.empty()) image.sprite = Art::Load(art);
  image.color = color;
  image.type = type;
  image.raycastTarget = false;
  return image;
}

Image& Panel(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
             Color color) {
  Image& image = Element(parent, name, anchor, position, size).AddComponent<Image>();
  image.color = color;
  return image;
}

Image& Backdrop(SceneObject& canvas, std::shared_ptr<Sprite> sprite) {
  Image& image = Fill(canvas, "Background").AddComponent<Image>();
  image.sprite = std::move(sprite);
  image.coverAspect = true;
  return image;
}

Text& Label(SceneObject& parent, const std::string& name, const std::string& text,
            const TextStyle& style) {
  SceneObject& o = Engine::Get().CreateObject(name, &parent);
  o.AddComponent<RectTransform>().Stretch(style.margin, style.margin, style.margin, style.margin);
  Text& label = o.AddComponent<Text>();
  label.text = text;
  label.fontSize = style.size;
  label.alignment = style.alignment;
  label.color = style.color;
  label.bold = style.bold;
  label.raycastTarget = false;
  return label;
}

Button& Clickable(SceneObject& object, std::function<void()> onClick) {
  Button& button = object.AddComponent<Button>();
  // The button is drawn by whatever Image the object has at this moment. One added later is not
  // picked up, and without one targetGraphic stays unset.
  if (Image* image = object.GetComponent<Image>()) button.targetGraphic = Ref<Graphic>(image);
  // An empty callback adds no listener; the caller can still add its own through onClick
  // afterwards.
  if (onClick) button.onClick.AddListener(std::move(onClick));
  return button;
}

Button& ArtButton(SceneObject& object, const std::string& art, std::function<void()> onClick,
                  ImageType type) {
  // Paint switches touches off for its image, so they are switched on again here; otherwise the
  // button's own face would let presses through.
  Paint(object, art, Color::White(), type).raycastTarget = true;
  return Clickable(object, std::move(onClick));
}

CaptionedButton CaptionButton(SceneObject& parent, const std::string& name,
                              const std::string& caption, Vec2 anchor, Vec2 position, Vec2 size,
                              std::function<void()> onClick, const Style& style) {
  SceneObject& o = Element(parent, name, anchor, position, size);
  Image& face = o.AddComponent<Image>();
  if (!style.buttonArt.empty()) {
    face.sprite = Art::Load(style.buttonArt);
    face.type = ImageType::Sliced;
  }
  face.color = style.buttonColor;
  Button& button = Clickable(o, std::move(onClick));
  // A positive captionSize wins. Otherwise the text scales with the button: a height of 80 and a
  // captionShare of 0.4 give a font size of 32.
  float captionSize = style.captionSize > 0.0f ? style.captionSize : size.y * style.captionShare;
  Text& text = Label(o, "Text", caption,
                     {.size = captionSize,
                      .color = style.buttonInk,
                      .bold = style.captionBold,
                      .margin = style.captionMargin});
  return {button, text};
}

Button& IconButton(SceneObject& parent, const std::string& name, const std::string& art,
                   Vec2 anchor, Vec2 position, float size, std::function<void()> onClick) {
  SceneObject& o = Element(parent, name, anchor, position, Vec2(size));
  Picture(o, art);
  return Clickable(o, std::move(onClick));
}

Button& IconButton(SceneObject& parent, const std::string& name, const std::string& face,
                   const std::string& icon, Vec2 anchor, Vec2 position, float size,
                   std::function<void()> onClick) {
  SceneObject& o = Element(parent, name, anchor, position, Vec2(size));
  Button& button = ArtButton(o, face, std::move(onClick));
  // The inset applies on all four sides, so the icon covers the middle 56% of the face: a button
  // of size 100 has insets of 22 and an icon 56 wide. The icon is made with Paint, so presses on
  // it reach the face.
  float inset = size * 0.22f;
  Paint(Fill(o, "Icon", inset, inset, inset, inset), icon);
  return button;
}

ScrollRect& HorizontalScrollView(SceneObject& parent, const std::string& name, Vec2 anchor,
                                 Vec2 position, Vec2 size, float spacing, Color background) {
  // The view takes the touches between items too, so it keeps an image even when it shows none.
  Image& view = Panel(parent, name, anchor, position, size, background);
  view.sceneObject().AddComponent<RectMask2D>();
  // No viewport is assigned, so the scroll view uses its own rectangle as the visible window, the
  // same one the mask clips to.
  ScrollRect& scroll = view.sceneObject().AddComponent<ScrollRect>();
  scroll.vertical = false;
  // The row starts with zero width and fitContent widens it as children arrive. Anchor and pivot
  // are both at the left middle, so it grows to the right and its first item stays at the view's
  // left edge.
  SceneObject& content = Element(view.sceneObject(), "Content", Vec2(0.0f, 0.5f), Vec2(0.0f),
                                 Vec2(0.0f, size.y), Vec2(0.0f, 0.5f));
  HorizontalLayoutGroup& row = content.AddComponent<HorizontalLayoutGroup>();
  row.spacing = spacing;
  row.childAlignment = TextAnchor::MiddleLeft;
  row.fitContent = true;
  scroll.content.Reset(content.GetComponent<RectTransform>());
  return scroll;
}

ScrollRect& VerticalScrollView(SceneObject& parent, const std::string& name, Vec2 anchor,
                               Vec2 position, Vec2 size, float spacing) {
  Image& view = Panel(parent, name, anchor, position, size, Color::Clear());
  // Panel leaves the pivot at the centre, and anchoredPosition places the pivot, so moving it to
  // the top edge changes what the position means. With a height of 400 and a y of -80, the top
  // edge is now 80 below the anchor; with a centre pivot it would be 120 above it.
  view.rectTransform()->pivot = Vec2(0.5f, 1.0f);
  view.sceneObject().AddComponent<RectMask2D>();
  ScrollRect& scroll = view.sceneObject().AddComponent<ScrollRect>();
  scroll.horizontal = false;
  // Here the width is fixed to the view's and the height starts at zero. The top pivot makes the
  // column grow downwards, keeping the first row at the top.
  SceneObject& content = Element(view.sceneObject(), "Content", Vec2(0.5f, 1.0f), Vec2(0.0f),
                                 Vec2(size.x, 0.0f), Vec2(0.5f, 1.0f));
  VerticalLayoutGroup& column = content.AddComponent<VerticalLayoutGroup>();
  column.spacing = spacing;
  column.childAlignment = TextAnchor::UpperCenter;
  column.fitContent = true;
  scroll.content.Reset(content.GetComponent<RectTransform>());
  return scroll;
}

InputField& TextInput(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                      Vec2 size, const std::string& placeholder, float fontSize) {
  Image& box = Panel(parent, name, anchor, position, size, Color::White());
  InputField& field = box.sceneObject().AddComponent<InputField>();
  // One style serves both labels, so the placeholder sits exactly where typed text will appear.
  // The margin follows the height: a box 60 high gets 9 on each side, leaving 42 for the line.
  TextStyle entry{.size = fontSize,
                  .alignment = TextAnchor::MiddleLeft,
                  .color = Color::Black(),
                  .margin = size.y * 0.15f};
  field.textComponent.Reset(&Label(box.sceneObject(), "Text", "", entry));
  // Label has already copied the colour into the first text, so changing the style now affects
  // only the placeholder.
  entry.color = Color(0.5f, 0.5f, 0.5f, 1.0f);
  field.placeholder.Reset(&Label(box.sceneObject(), "Placeholder", placeholder, entry));
  return field;
}

SceneObject& ModalPanel(SceneObject& canvas, const std::string& name, Vec2 cardSize,
                        const std::string& heading, const std::string& message, const Style& style,
                        bool shown) {
  SceneObject& panel = Fill(canvas, name);
  panel.AddComponent<Image>().color = style.shade;  // takes the touches meant for what is below
  SceneObject& card = Element(panel, "Card", Vec2(0.5f), Vec2(0.0f), cardSize);
  Picture(card, style.cardArt, true);
  // The heading is 56 high and centred 48 below the card's top, so it spans 20 to 76 below that
  // edge. The message starts at 92, leaving a gap of 16, and ends 100 above the bottom.
  SceneObject& title = Element(card, "Heading", Vec2(0.5f, 1.0f), Vec2(0.0f, -48.0f),
                               Vec2(cardSize.x - 60.0f, 56.0f));
  Label(title, "Label", heading, {.size = 34.0f, .color = style.accent, .bold = true});
  if (!message.empty()) {
    Text& text = Fill(card, "Message", 40.0f, 100.0f, 40.0f, 92.0f).AddComponent<Text>();
    text.text = message;
    text.fontSize = 24.0f;
    text.alignment = TextAnchor::UpperCenter;
    text.color = style.ink;
    text.raycastTarget = false;
  }
  panel.SetActive(shown);
  return card;
}

// Relies on the card being a direct child of its panel, as ModalPanel builds it. The parent is
// dereferenced unchecked, so the object passed must have one, and a card moved under another
// object would give that object instead.
SceneObject& PanelOf(SceneObject& card) { return card.transform().parent()->sceneObject(); }

}  // namespace engine::ui
