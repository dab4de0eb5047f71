/*
 * Passes the MenuKit names on to the builders in engine::ui. Some are brought in unchanged by
 * using declarations; the others are thin inline wrappers that supply the menu style, default
 * values or an options struct. No state is kept here beyond a few colours copied from the menu
 * style, which also serve as defaults for the wrappers.
 */
#pragma once
// The menus' old builder names, kept only while screens written against them move to the UI
// builders (platform/ui/UiBuild.h) and the menus' style (screens/ScreenStyles.h). New code uses
// those directly; this header goes once nothing includes it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBuild.h"
#include "platform/web/OpenUrl.h"
#include "screens/ScreenStyles.h"

namespace MenuKit {

// Inline, so that the source files including this header share one object for each colour instead
// of having a copy each. The values come from the menu style, so a colour is changed there and not
// here.
inline const engine::Color kInk = screens::kMenuStyle.ink;
inline const engine::Color kMutedInk = screens::kMenuStyle.mutedInk;
inline const engine::Color kDarkInk = screens::kMenuStyle.buttonInk;
inline const engine::Color kGold = screens::kMenuStyle.accent;
inline const engine::Color kShade = screens::kMenuStyle.shade;

inline engine::SceneObject& MenuCanvas(const std::string& name, int sortingOrder = 0) {
  return engine::ui::Canvas(name, sortingOrder);
}
inline void MenuCamera() { engine::ui::ScreenCamera(screens::kMenuStyle); }
using engine::ui::Backdrop;
using engine::ui::Clickable;
using engine::ui::Element;
using engine::ui::PanelOf;
using engine::ui::Picture;
// With the defaults the child covers its parent from edge to edge. The order is left, bottom,
// right, top; since all four are floats, the compiler will not notice two of them swapped.
inline engine::SceneObject& Filling(engine::SceneObject& parent, const std::string& name,
                                    float left = 0, float bottom = 0, float right = 0,
                                    float top = 0) {
  return engine::ui::Fill(parent, name, left, bottom, right, top);
}
// The object is named "Label" each time, so two labels under one parent cannot be told apart by
// name; keep the returned reference instead. The separate arguments are gathered into the
// builder's options struct by field name.
inline engine::Text& Label(engine::SceneObject& parent, const std::string& text, float size,
                           engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                           engine::Color color = kInk, bool bold = false, float margin = 0.0f) {
  return engine::ui::Label(
      parent, "Label", text,
      {.size = size, .alignment = alignment, .color = color, .bold = bold, .margin = margin});
}
// Art and caption colour are not passed on as arguments of their own: WithButton puts them into
// the style used for this one button. The builder's result holds the button as a member, and only
// that is handed back.
inline engine::Button& CaptionButton(engine::SceneObject& parent, const std::string& name,
                                     const std::string& caption, engine::Vec2 anchor,
                                     engine::Vec2 position, engine::Vec2 size,
                                     std::function<void()> onClick,
                                     const std::string& art = "menu/button_gold.svg",
                                     engine::Color captionColor = kDarkInk) {
  return engine::ui::CaptionButton(parent, name, caption, anchor, position, size,
                                   std::move(onClick),
                                   screens::kMenuStyle.WithButton(art, captionColor))
      .button;
}
inline engine::Button& IconButton(engine::SceneObject& parent, const std::string& name,
                                  const std::string& art, engine::Vec2 anchor,
                                  engine::Vec2 position, float size,
                                  std::function<void()> onClick) {
  return engine::ui::IconButton(parent, name, art, anchor, position, size, std::move(onClick));
}
// The panel starts hidden unless shown is given as true. Here shown follows the message directly,
// while the builder beneath takes the style between them.
inline engine::SceneObject& ModalPanel(engine::SceneObject& canvas, const std::string& name,
                                       engine::Vec2 cardSize, const std::string& heading,
                                       const std::string& message, bool shown = false) {
  return engine::ui::ModalPanel(canvas, name, cardSize, heading, message, screens::kMenuStyle,
                                shown);
}
// The result tells whether the message was answered, so a caller can fall back on something else
// when it was not.
inline bool SendToAll(std::string_view message) { return engine::SendToAll(message); }
inline void OpenLink(const std::string& url) { engine::OpenUrl(url); }

}  // namespace MenuKit
