#pragma once
// Small builders the screens lay out their UI with: rectangles, pictures, labels and buttons.
// They are the UI toolkit's own builders (UiFactory) with the screens' defaults; the menus'
// builders (MenuKit) are made of these.
#include "platform/core/Math.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/Image.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Canvas;
class SceneObject;
class Text;
}  // namespace engine

namespace screens::ui {

// A root canvas for a landscape phone: 1280 x 720 units that keep their height on any window,
// so a wider screen only adds room at the sides.
engine::Canvas& AddCanvas(engine::SceneObject& object, int sortingOrder);

// A child rectangle anchored at one point of its parent, its pivot at `position` from there.
engine::SceneObject& Box(engine::SceneObject& parent, const std::string& name, engine::Vec2 anchor,
                         engine::Vec2 position, engine::Vec2 size,
                         engine::Vec2 pivot = engine::Vec2(0.5f));
// A child rectangle that fills its parent, less the margins.
engine::SceneObject& Fill(engine::SceneObject& parent, const std::string& name, float left = 0,
                          float bottom = 0, float right = 0, float top = 0);

// A picture from assets/art ("" for a plain colour). Sliced pictures keep their corners.
// Pictures let touches through unless they are made raycast targets.
engine::Image& AddImage(engine::SceneObject& object, const std::string& art,
                        engine::Color color = engine::Color::White(),
                        engine::ImageType type = engine::ImageType::Simple);
// A label that fills its parent, less `margin` on every side; it lets touches through.
engine::Text& Label(engine::SceneObject& parent, const std::string& name, const std::string& text,
                    float size, engine::TextAnchor alignment,
                    engine::Color color = engine::Color::White(), bool bold = false,
                    float margin = 0.0f);

// A button drawn with `art` (sliced when the picture has corners to keep), calling `onClick`.
engine::Button& AddButton(engine::SceneObject& object, const std::string& art,
                          std::function<void()> onClick,
                          engine::ImageType type = engine::ImageType::Simple);

// A round button with an icon on it.
engine::Button& IconButton(engine::SceneObject& parent, const std::string& name,
                           engine::Vec2 anchor, engine::Vec2 position, float size,
                           const std::string& face, const std::string& icon,
                           std::function<void()> onClick);

struct LabelledButton {
  engine::Button& button;
  engine::Text& label;
};

// A wide button with a bold label, anchored at its parent's centre.
LabelledButton TextButton(engine::SceneObject& parent, const std::string& name,
                          engine::Vec2 position, engine::Vec2 size, const std::string& face,
                          const std::string& text, std::function<void()> onClick);

}  // namespace screens::ui
