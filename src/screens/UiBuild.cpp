/*
 * Assembles canvases, pictures, labels and buttons out of scene objects and components. The larger
 * builders stack on the smaller ones: IconButton and TextButton make a Box, turn it into a button
 * with AddButton, which draws its face through AddImage, and then add an icon or a label as a
 * child. Builders hand back references to the components or objects they made, so callers can
 * adjust them afterwards.
 */
#include "screens/UiBuild.h"

#include "platform/core/Scene.h"
#include "platform/render/Art.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace screens::ui {

engine::Canvas& AddCanvas(engine::SceneObject& object, int sortingOrder) {
  // Makes sure there is an event system, which the buttons on the canvas need for their input.
  engine::EventSystem::EnsureExists();
  object.AddComponent<engine::RectTransform>();
  engine::Canvas& canvas = object.AddComponent<engine::Canvas>();
  canvas.referenceResolution = engine::Vec2(1280.0f, 720.0f);
  // The height match on landscape phones and wider windows; on a squarer window the width,
  // so that nothing laid out for the landscape screen falls off its sides.
  canvas.expand = true;
  canvas.sortingOrder = sortingOrder;
  return canvas;
}

engine::SceneObject& Box(engine::SceneObject& parent, const std::string& name, engine::Vec2 anchor,
                         engine::Vec2 position, engine::Vec2 size, engine::Vec2 pivot) {
  engine::SceneObject& object = engine::UiFactory::Element(parent, name, anchor, position, size);
  // The pivot decides which point of the box lies at the position: with the default of 0.5 it is
  // the centre, with 0 the lower left corner.
  object.GetComponent<engine::RectTransform>()->pivot = pivot;
  return object;
}

engine::SceneObject& Fill(engine::SceneObject& parent, const std::string& name, float left,
                          float bottom, float right, float top) {
  engine::SceneObject& object = engine::CreateObject(name, &parent);
  object.AddComponent<engine::RectTransform>().Stretch(left, bottom, right, top);
  return object;
}

engine::Image& AddImage(engine::SceneObject& object, const std::string& art, engine::Color color,
                        engine::ImageType type) {
  auto& image = object.AddComponent<engine::Image>();
  // With no art named, the image keeps no sprite and shows only its colour.
  if (!art.empty()) image.sprite = engine::Art::Load(art);
  image.color = color;
  image.type = type;
  // Pictures are often laid over buttons, where one that caught touches would block the button
  // beneath. AddButton turns this back on for its own face.
  image.raycastTarget = false;
  return image;
}

engine::Text& Label(engine::SceneObject& parent, const std::string& name, const std::string& text,
                    float size, engine::TextAnchor alignment, engine::Color color, bool bold,
                    float margin) {
  engine::Text& label =
      engine::UiFactory::Label(parent, name, text, size, alignment, color, margin);
  label.bold = bold;
  return label;
}

engine::Button& AddButton(engine::SceneObject& object, const std::string& art,
                          std::function<void()> onClick, engine::ImageType type) {
  engine::Image& face = AddImage(object, art, engine::Color::White(), type);
  face.raycastTarget = true;
  auto& button = object.AddComponent<engine::Button>();
  // The button shows its state changes on this image, so the face must exist before it is linked
  // here.
  button.targetGraphic.Reset(&face);
  // An empty function adds no listener; the caller can still add one through the returned button.
  if (onClick) button.onClick.AddListener(std::move(onClick));
  return button;
}

engine::Button& IconButton(engine::SceneObject& parent, const std::string& name,
                           engine::Vec2 anchor, engine::Vec2 position, float size,
                           const std::string& face, const std::string& icon,
                           std::function<void()> onClick) {
  engine::SceneObject& object = Box(parent, name, anchor, position, engine::Vec2(size));
  engine::Button& button = AddButton(object, face, std::move(onClick));
  // The icon is inset by 22 percent on each side: a button of size 100 gets margins of 22, leaving
  // 56 for the icon.
  float inset = size * 0.22f;
  AddImage(Fill(object, "Icon", inset, inset, inset, inset), icon);
  return button;
}

LabelledButton TextButton(engine::SceneObject& parent, const std::string& name,
                          engine::Vec2 position, engine::Vec2 size, const std::string& face,
                          const std::string& text, std::function<void()> onClick) {
  engine::SceneObject& object = Box(parent, name, engine::Vec2(0.5f), position, size);
  // The face is sliced so that its corners keep their shape when the button is stretched wide.
  engine::Button& button = AddButton(object, face, std::move(onClick), engine::ImageType::Sliced);
  engine::Text& label = Label(object, "Text", text, 28.0f, engine::TextAnchor::MiddleCenter,
                              engine::Color::White(), true);
  // The result holds references, not copies, so it must not be used after the button's object is
  // destroyed.
  return {button, label};
}

}  // namespace screens::ui
