#pragma once
// The builders every screen is laid out with, so that scene and template code reads as a list of
// controls: canvases, rectangles, pictures, labels, buttons, scroll rows, input fields and modal
// panels. Positions and sizes are layout units; `anchor` is the point of the parent an element
// hangs from, and its pivot is its centre unless said otherwise. What a family of screens draws
// its controls with (colours, button and card art) comes in a `Style`.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiStyle.h"

namespace engine {
class Button;
class Canvas;
class InputField;
class SceneObject;
class ScrollRect;
class Sprite;
class Text;
}  // namespace engine

namespace engine::ui {

// A screen canvas for a landscape phone: 720 layout units high whatever the window and as wide
// as the window's shape gives (1280 at 16:9, 1560 on a 19.5:9 phone), so pieces anchored to the
// edges follow the edges; a squarer window keeps the 1280 width instead. It makes sure the scene
// has an event system.
SceneObject& Canvas(const std::string& name, int sortingOrder = 0);
// The same canvas on an object that exists already.
engine::Canvas& AddCanvas(SceneObject& object, int sortingOrder);
// The camera that clears the screen behind a canvas in `style.backdrop`.
SceneObject& ScreenCamera(const Style& style);

// A rectangle hanging from `anchor` of its parent, its pivot at `position` from there.
SceneObject& Element(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                     Vec2 size, Vec2 pivot = Vec2(0.5f));
// A rectangle that fills its parent, less the margins.
SceneObject& Fill(SceneObject& parent, const std::string& name, float left = 0, float bottom = 0,
                  float right = 0, float top = 0);

// A picture from assets/art (for example "menu/coin.svg") on `object`, taking touches like any
// image. Sliced art keeps its corners; plain art keeps its proportions inside the rectangle.
Image& Picture(SceneObject& object, const std::string& art, bool sliced = false);
// A picture from assets/art ("" for a plain colour) that lets touches through to what is under
// it unless it is made a raycast target; it fills its rectangle.
Image& Paint(SceneObject& object, const std::string& art, Color color = Color::White(),
             ImageType type = ImageType::Simple);
// A rectangle drawn in a plain colour (or the sprite the caller sets), taking touches.
Image& Panel(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
             Color color = Color::White());
// A backdrop behind everything on `canvas`: the picture keeps its shape on screens of any
// proportions and its edges are cut off where the screen is narrower.
Image& Backdrop(SceneObject& canvas, std::shared_ptr<Sprite> sprite);

// A label filling `parent` less the style's margin; touches pass through it.
Text& Label(SceneObject& parent, const std::string& name, const std::string& text,
            const TextStyle& style = {});

// Makes `object` a button drawn by its image, calling `onClick` (when there is one).
Button& Clickable(SceneObject& object, std::function<void()> onClick);
// A button drawn with `art` (a plain picture, or sliced to keep its corners), calling `onClick`.
Button& ArtButton(SceneObject& object, const std::string& art, std::function<void()> onClick,
                  ImageType type = ImageType::Simple);

// A button with a caption: the style's face (sliced art, or a plain colour without art) and
// its caption (the child "Text").
struct CaptionedButton {
  Button& button;
  Text& caption;
};
CaptionedButton CaptionButton(SceneObject& parent, const std::string& name,
                              const std::string& caption, Vec2 anchor, Vec2 position, Vec2 size,
                              std::function<void()> onClick, const Style& style);
// A button drawn as one picture that keeps its proportions (sound, shop, settings, arrows).
Button& IconButton(SceneObject& parent, const std::string& name, const std::string& art,
                   Vec2 anchor, Vec2 position, float size, std::function<void()> onClick);
// A round button: a `face` with an `icon` inset on it.
Button& IconButton(SceneObject& parent, const std::string& name, const std::string& face,
                   const std::string& icon, Vec2 anchor, Vec2 position, float size,
                   std::function<void()> onClick);

// A horizontal scroll view: the view clips its "Content" row, which lays its children out left
// to right with `spacing` and grows to hold them.
ScrollRect& HorizontalScrollView(SceneObject& parent, const std::string& name, Vec2 anchor,
                                 Vec2 position, Vec2 size, float spacing = 0.0f,
                                 Color background = Color::Clear());
// A vertical scroll view hanging from its top edge at `position` from `anchor`: the view clips
// its "Content" column, which lays its children out top to bottom with `spacing` and grows to
// hold them. The view takes the touches between rows too.
ScrollRect& VerticalScrollView(SceneObject& parent, const std::string& name, Vec2 anchor,
                               Vec2 position, Vec2 size, float spacing = 0.0f);
// A one-line input field with its "Text" label and "Placeholder".
InputField& TextInput(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                      Vec2 size, const std::string& placeholder, float fontSize = 28.0f);

// A modal panel: the style's shade over the whole screen, taking every touch, and a card in its
// centre with a heading and a message. Starts hidden unless `shown`. Answers the card.
SceneObject& ModalPanel(SceneObject& canvas, const std::string& name, Vec2 cardSize,
                        const std::string& heading, const std::string& message, const Style& style,
                        bool shown = false);
// The modal panel of a card (the object to show or hide).
SceneObject& PanelOf(SceneObject& card);

}  // namespace engine::ui
