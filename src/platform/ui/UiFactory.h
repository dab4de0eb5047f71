#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Draw2D.h"

namespace engine {

class Button;
class Image;
class InputField;
class ScrollRect;
class Text;

/// Builders for the usual UI pieces, so scene and template code reads as a list of controls.
/// Positions and sizes are layout units; `anchor` is the point of the parent the element hangs
/// from (its pivot is its centre unless said otherwise).
class UiFactory {
 public:
  /// A full-window canvas at the reference resolution 1280 x 720.
  static SceneObject& Canvas(const std::string& name, int sortingOrder = 0);
  /// An element with a rectangle and nothing drawn.
  static SceneObject& Element(SceneObject& parent, const std::string& name, Vec2 anchor,
                              Vec2 position, Vec2 size);
  /// An element with an image (a plain colour when `sprite` is left empty by the caller).
  static Image& Panel(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                      Vec2 size, Color color = Color::White());
  /// A label filling its parent (less `margin`); it lets touches through to what is under it.
  static Text& Label(SceneObject& parent, const std::string& name, const std::string& text,
                     float fontSize, TextAnchor alignment = TextAnchor::MiddleCenter,
                     Color color = Color::White(), float margin = 0.0f);
  /// A button with an image and a centred label (the label is the child "Text").
  static Button& TextButton(SceneObject& parent, const std::string& name, const std::string& label,
                            Vec2 anchor, Vec2 position, Vec2 size, Color color = Color::White(),
                            Color labelColor = Color::Black());
  /// A horizontal scroll view: the view clips its "Content" row, which lays its children out
  /// left to right with `spacing` and grows to hold them.
  static ScrollRect& HorizontalScrollView(SceneObject& parent, const std::string& name, Vec2 anchor,
                                          Vec2 position, Vec2 size, float spacing = 0.0f,
                                          Color background = Color::Clear());
  /// A one-line input field with its "Text" label and "Placeholder".
  static InputField& TextInput(SceneObject& parent, const std::string& name, Vec2 anchor,
                               Vec2 position, Vec2 size, const std::string& placeholder,
                               float fontSize = 28.0f);
};

}  // namespace engine
