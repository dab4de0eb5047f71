/*
 * Static builders that put together common controls from scene objects and components. Canvas
 * makes a root object, Element makes a child with a rectangle, and Panel and Label add an image or
 * a text. TextButton, HorizontalScrollView and TextInput start from a Panel, add their behaviour
 * to the same object and hang further children under it. No state is kept between calls, and the
 * objects are created through the Engine singleton, which has to exist first.
 */
#include "platform/ui/UiFactory.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace engine {

SceneObject& UiFactory::Canvas(const std::string& name, int sortingOrder) {
  SceneObject& o = Engine::Get().CreateObject(name);
  o.AddComponent<RectTransform>();
  // Only the sorting order is set; the canvas keeps its component's defaults for the rest, the
  // reference resolution among them.
  o.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
  return o;
}

SceneObject& UiFactory::Element(SceneObject& parent, const std::string& name, Vec2 anchor,
                                Vec2 position, Vec2 size) {
  SceneObject& o = Engine::Get().CreateObject(name, &parent);
  RectTransform& rt = o.AddComponent<RectTransform>();
  // Equal anchors pin the element to one point of the parent, so its size stays fixed when the
  // parent's changes. The pivot is left at RectTransform's default.
  rt.anchorMin = rt.anchorMax = anchor;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return o;
}

Image& UiFactory::Panel(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                        Vec2 size, Color color) {
  Image& image = Element(parent, name, anchor, position, size).AddComponent<Image>();
  image.color = color;
  return image;
}

Text& UiFactory::Label(SceneObject& parent, const std::string& name, const std::string& text,
                       float fontSize, TextAnchor alignment, Color color, float margin) {
  SceneObject& o = Engine::Get().CreateObject(name, &parent);
  o.AddComponent<RectTransform>().Stretch(margin, margin, margin, margin);
  Text& label = o.AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.alignment = alignment;
  label.color = color;
  label.raycastTarget = false;
  return label;
}

// Takes no callback: the caller adds listeners to the returned button's onClick.
Button& UiFactory::TextButton(SceneObject& parent, const std::string& name,
                              const std::string& label, Vec2 anchor, Vec2 position, Vec2 size,
                              Color color, Color labelColor) {
  Image& image = Panel(parent, name, anchor, position, size, color);
  Button& button = image.sceneObject().AddComponent<Button>();
  button.targetGraphic.Reset(&image);
  // The text size follows the height, so a button 60 high gets 27. The label ignores touches,
  // which leaves presses to the image behind it.
  Label(image.sceneObject(), "Text", label, size.y * 0.45f, TextAnchor::MiddleCenter, labelColor,
        4.0f);
  return button;
}

ScrollRect& UiFactory::HorizontalScrollView(SceneObject& parent, const std::string& name,
                                            Vec2 anchor, Vec2 position, Vec2 size, float spacing,
                                            Color background) {
  // The view takes the touches between items too, so it keeps an image even when it shows none.
  Image& view = Panel(parent, name, anchor, position, size, background);
  view.sceneObject().AddComponent<RectMask2D>();
  ScrollRect& scroll = view.sceneObject().AddComponent<ScrollRect>();
  scroll.vertical = false;
  SceneObject& content =
      Element(view.sceneObject(), "Content", Vec2(0.0f, 0.5f), Vec2(0.0f), Vec2(0.0f, size.y));
  RectTransform* rt = content.GetComponent<RectTransform>();
  // Element has no pivot parameter, so it is moved here to the left edge. The row then grows
  // rightwards from the view's left side instead of both ways from its centre.
  rt->pivot = Vec2(0.0f, 0.5f);
  HorizontalLayoutGroup& row = content.AddComponent<HorizontalLayoutGroup>();
  row.spacing = spacing;
  row.childAlignment = TextAnchor::MiddleLeft;
  row.fitContent = true;
  scroll.content.Reset(rt);
  return scroll;
}

InputField& UiFactory::TextInput(SceneObject& parent, const std::string& name, Vec2 anchor,
                                 Vec2 position, Vec2 size, const std::string& placeholder,
                                 float fontSize) {
  Image& box = Panel(parent, name, anchor, position, size, Color::White());
  InputField& field = box.sceneObject().AddComponent<InputField>();
  // Both labels get this same margin, so the hint and the typed text line up. A field 40 high
  // keeps 6 clear on every side.
  float margin = size.y * 0.15f;
  // The labels let touches through, so a tap on the text reaches the box that carries the input
  // field.
  field.textComponent.Reset(&Label(box.sceneObject(), "Text", "", fontSize,
                                   TextAnchor::MiddleLeft, Color::Black(), margin));
  Text& hint = Label(box.sceneObject(), "Placeholder", placeholder, fontSize,
                     TextAnchor::MiddleLeft, Color(0.5f, 0.5f, 0.5f, 1.0f), margin);
  field.placeholder.Reset(&hint);
  return field;
}

}  // namespace engine
