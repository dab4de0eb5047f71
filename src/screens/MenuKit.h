#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Draw2D.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

// The pieces the menu screens are built from: their canvas, pictures from assets/art/menu,
// labels and buttons in the menus' colours, and a way to reach a service by message. The
// rectangles, canvases and labels are the screens' common builders (UiBuild.h) under the
// menus' names.
namespace MenuKit {

// The menus' palette.
inline constexpr engine::Color kInk = engine::Color::Hex(0xf4f1e8);       // light text
inline constexpr engine::Color kMutedInk = engine::Color::Hex(0xa9c2b8);  // secondary text
inline constexpr engine::Color kDarkInk = engine::Color::Hex(0x2b1a00);   // text on gold
inline constexpr engine::Color kGold = engine::Color::Hex(0xffc93c);
inline constexpr engine::Color kShade =
    engine::Color(0.02f, 0.06f, 0.05f, 0.62f);  // behind modal panels

// A menu canvas: 720 layout units high whatever the window, as wide as the window's shape gives
// (1280 at 16:9, 1560 on a 19.5:9 phone), so pieces anchored to the edges follow the edges.
engine::SceneObject& MenuCanvas(const std::string& name, int sortingOrder = 0);
// The camera that clears the screen behind the menus.
void MenuCamera();

// An element hanging from `anchor` of its parent, centred on `position`.
engine::SceneObject& Element(engine::SceneObject& parent, const std::string& name,
                             engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
// An element that fills its parent, less the margins.
engine::SceneObject& Filling(engine::SceneObject& parent, const std::string& name, float left = 0,
                             float bottom = 0, float right = 0, float top = 0);
// A picture from assets/art (for example "menu/coin.svg") on `object`. Sliced art keeps its
// corners; plain art keeps its proportions inside the rectangle.
engine::Image& Picture(engine::SceneObject& object, const std::string& art, bool sliced = false);
// The menus' backdrop behind everything on `canvas`: the picture keeps its shape on screens of
// any proportions and its edges are cut off where the screen is narrower.
engine::Image& Backdrop(engine::SceneObject& canvas, std::shared_ptr<engine::Sprite> sprite);
// A label filling `parent` less `margin`; touches pass through it.
engine::Text& Label(engine::SceneObject& parent, const std::string& text, float size,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                    engine::Color color = kInk, bool bold = false, float margin = 0.0f);
// Makes `object` a button drawn by its image, calling `onClick`.
engine::Button& Clickable(engine::SceneObject& object, std::function<void()> onClick);
// A gold (or another art's) button with a caption.
engine::Button& CaptionButton(engine::SceneObject& parent, const std::string& name,
                              const std::string& caption, engine::Vec2 anchor,
                              engine::Vec2 position, engine::Vec2 size,
                              std::function<void()> onClick,
                              const std::string& art = "menu/button_gold.svg",
                              engine::Color captionColor = kDarkInk);
// A round icon button (sound, shop, settings, arrows).
engine::Button& IconButton(engine::SceneObject& parent, const std::string& name,
                           const std::string& art, engine::Vec2 anchor, engine::Vec2 position,
                           float size, std::function<void()> onClick);
// A modal panel: a shade over the whole screen that takes every touch, and a card in its
// centre. Starts hidden unless `shown`. Answers the card.
engine::SceneObject& ModalPanel(engine::SceneObject& canvas, const std::string& name,
                                engine::Vec2 cardSize, const std::string& heading,
                                const std::string& message, bool shown = false);
// The modal panel of a card (the object to show or hide).
engine::SceneObject& PanelOf(engine::SceneObject& card);

// Calls the handlers registered under `message` on every live object: services that are not
// part of this subsystem answer the menus this way. Answers whether any handler answered.
bool SendToAll(std::string_view message);

// Opens a web address from the menus' settings in the system's browser (http and https only;
// a headless run only logs it).
void OpenLink(const std::string& url);

}  // namespace MenuKit
