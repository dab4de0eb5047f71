#pragma once
#include <string>
#include <utility>

#include "platform/core/Math.h"
#include "platform/render/Draw2D.h"

namespace engine::ui {

/// How one label looks. Written with designated fields where it is made, so a call says only
/// what differs: `{.size = 30.0f, .color = gold, .bold = true}`.
struct TextStyle {
  float size = 28.0f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  Color color = Color::White();
  bool bold = false;
  float margin = 0.0f;  // kept clear on every side of the label's parent
};

/// The look a family of screens shares (the menus, the match display, the cricket screens):
/// their colours and the art of their buttons and cards, given to the builders that draw them.
struct Style {
  Color ink = Color::White();       // body text
  Color mutedInk = Color::White();  // secondary text
  Color accent = Color::White();    // headings
  Color shade = Color::Clear();     // over the screen behind a modal panel
  Color backdrop = Color::Black();  // what the screens' camera clears to
  std::string cardArt;              // a modal panel's card
  // Buttons with a caption.
  std::string buttonArt;               // their face; "" draws a plain colour
  Color buttonColor = Color::White();  // the face's tint (the colour itself without art)
  Color buttonInk = Color::Black();    // the caption
  float captionSize = 0.0f;            // the caption's size; 0 for a share of the button's height
  float captionShare = 0.45f;
  float captionMargin = 4.0f;
  bool captionBold = false;

  /// The same look with buttons of another face.
  Style WithButton(std::string art) const { return WithButton(std::move(art), buttonInk); }
  /// The same look with buttons of another face and caption colour.
  Style WithButton(std::string art, Color ink) const {
    Style style = *this;
    style.buttonArt = std::move(art);
    style.buttonInk = ink;
    return style;
  }
};

}  // namespace engine::ui
