/*
 * Checks that a style decides how built buttons and modal panels look, and that touches land on
 * the right one. Each scene is built in a callback, stepped once so that it is live, then
 * inspected and tapped. Clicks are counted in local variables captured by the button callbacks, so
 * a touch that was blocked shows as a count that did not move.
 */
#include "platform/ui/UiStyle.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "support/World.h"

namespace ui = engine::ui;

namespace engine {
namespace {

// A caption button draws its face and caption as its style says, and a click reaches it.
TEST(UiStyle, CaptionButtonsTakeTheirLookFromTheStyle) {
  const Color gold = Color::Hex(0xffc93c), dark = Color::Hex(0x2b1a00);
  struct Case {
    const char* what;
    ui::Style style;
    bool drawnWithArt;
    float captionSize;  // of a button 80 high
  };
  // On a button 80 high, a share of 0.5 gives a caption of 40, while a fixed size of 28 is used as
  // it stands. The last case sets neither and gets 36, a share of 0.45. Its gold ink is replaced
  // by WithButton, which is why every case can expect dark.
  const Case cases[] = {
      {"art, caption a share of the height",
       ui::Style{.buttonArt = "menu/button_gold.svg",
                 .buttonInk = dark,
                 .captionShare = 0.5f,
                 .captionBold = true},
       true, 40.0f},
      {"plain colour, fixed caption size",
       ui::Style{.buttonColor = gold, .buttonInk = dark, .captionSize = 28.0f}, false, 28.0f},
      {"another face from the same look",
       ui::Style{.buttonInk = gold}.WithButton("ui/btn_green.svg", dark), true, 36.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::World world;
    int clicks = 0;
    Button* button = nullptr;
    Text* caption = nullptr;
    world.Build([&] {
      SceneObject& canvas = ui::Canvas("Canvas");
      ui::CaptionedButton b = ui::CaptionButton(
          canvas, "Go", "GO", Vec2(0.5f), Vec2(0.0f), Vec2(300.0f, 80.0f), [&] { ++clicks; },
          c.style);
      button = &b.button;
      caption = &b.caption;
    });
    world.Step();
    Image* face = button->sceneObject().GetComponent<Image>();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->sprite != nullptr, c.drawnWithArt);
    // Art is drawn sliced and a plain colour simple, so one flag settles both the sprite and the
    // image type.
    EXPECT_EQ(face->type, c.drawnWithArt ? ImageType::Sliced : ImageType::Simple);
    EXPECT_EQ(face->color, c.style.buttonColor);
    EXPECT_EQ(caption->text, "GO");
    EXPECT_FLOAT_EQ(caption->fontSize, c.captionSize);
    EXPECT_EQ(caption->color, dark);
    EXPECT_EQ(caption->bold, c.style.captionBold);
    // The tap below lands on the middle of the button, where the caption lies, so the caption must
    // let touches through to the face.
    EXPECT_FALSE(caption->raycastTarget);
    world.Tap(button->sceneObject().GetComponent<RectTransform>()->screenRect().Center());
    EXPECT_EQ(clicks, 1);
  }
}

// A modal panel starts hidden, shades the screen in the style's colour and takes the touches
// meant for what is under it; its heading is in the style's accent.
TEST(UiStyle, AModalPanelShadesTheScreenAndTakesItsTouches) {
  const ui::Style style{.ink = Color::Hex(0xf4f1e8),
                        .accent = Color::Hex(0xffc93c),
                        .shade = Color(0.0f, 0.0f, 0.0f, 0.6f),
                        .cardArt = "menu/card.svg"};
  testsupport::World world;
  int under = 0;
  SceneObject* card = nullptr;
  world.Build([&] {
    SceneObject& canvas = ui::Canvas("Canvas");
    ui::CaptionButton(
        canvas, "Under", "UNDER", Vec2(0.5f), Vec2(0.0f), Vec2(1280.0f, 720.0f), [&] { ++under; },
        style);
    // The card is what comes back, and PanelOf leads from it to the panel that is shown and
    // hidden.
    card = &ui::ModalPanel(canvas, "Notice", Vec2(600.0f, 300.0f), "HELLO", "A message.", style);
  });
  world.Step();
  SceneObject& panel = ui::PanelOf(*card);
  EXPECT_FALSE(panel.activeSelf());
  // While the panel is hidden the button under it still gets the touch, which proves that the
  // later tap is stopped by the panel and not by a misplaced button.
  world.Tap(Vec2(640.0f, 360.0f));
  EXPECT_EQ(under, 1);

  panel.SetActive(true);
  world.Step();
  EXPECT_EQ(panel.GetComponent<Image>()->color, style.shade);
  Text* heading = card->GetComponentInChildren<Text>();
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->text, "HELLO");
  EXPECT_EQ(heading->color, style.accent);
  // A card of 600 by 300 centred on (640, 360) starts at x 340 and y 210, so this tap falls on the
  // shade beside it. The count stays at 1.
  world.Tap(Vec2(100.0f, 100.0f));
  EXPECT_EQ(under, 1);
}

}  // namespace
}  // namespace engine
