#pragma once
// The looks of the game's screen families, given to the UI builders (platform/ui/UiBuild.h).
#include "platform/ui/UiStyle.h"

namespace screens {

// The height of the menus' top bar (the title, the back key and the balance), in pixels.
inline constexpr float kTopBarHeight = 96.0f;

// The menus: light text on the felt green, gold headings and buttons, dark cards.
inline const engine::ui::Style kMenuStyle{
    .ink = engine::Color::Hex(0xf4f1e8),
    .mutedInk = engine::Color::Hex(0xa9c2b8),
    .accent = engine::Color::Hex(0xffc93c),
    .shade = engine::Color(0.02f, 0.06f, 0.05f, 0.62f),
    .backdrop = engine::Color::Hex(0x0b2a22),
    .cardArt = "menu/card.svg",
    .buttonArt = "menu/button_gold.svg",
    .buttonInk = engine::Color::Hex(0x2b1a00),  // dark text on gold
    .captionShare = 0.42f,
    .captionMargin = 6.0f,
    .captionBold = true,
};

// The match display and its pop-ups: white bold captions on coloured buttons.
inline const engine::ui::Style kDisplayStyle{
    .buttonInk = engine::Color::White(),
    .captionSize = 28.0f,
    .captionMargin = 0.0f,
    .captionBold = true,
};

}  // namespace screens
