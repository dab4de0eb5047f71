/*
 * Builds a button, a scrolling row and a text field on one canvas, then drives them through
 * simulated touches and typing. The scene is built inside one callback that hands out pointers, a
 * frame is stepped, and each control is then used in turn.
 */
#include "platform/ui/UiBuild.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "support/World.h"

namespace ui = engine::ui;

namespace engine {
namespace {

// The built pieces work as controls: a click on the label reaches the button, the row scrolls,
// the field takes typing.
TEST(UiBuild, BuiltControlsWorkWithTouches) {
  testsupport::World world;
  Button* button = nullptr;
  ScrollRect* scroll = nullptr;
  InputField* field = nullptr;
  world.Build([&] {
    SceneObject& canvas = ui::Canvas("Canvas");
    button = &ui::CaptionButton(canvas, "Play", "Play", {0.5f, 0}, {0, 80}, {260, 80}, nullptr,
                                ui::Style{.buttonColor = engine::Color::White(),
                                          .buttonInk = engine::Color::Black()})
                  .button;
    scroll = &ui::HorizontalScrollView(canvas, "Row", {0.5f, 0.5f}, {0, 0}, {400, 120}, 10);
    for (int i = 0; i < 6; ++i)
      ui::Panel(scroll->content->sceneObject(), "Item", {0.5f, 0.5f}, {0, 0}, {100, 100});
    field = &ui::TextInput(canvas, "Name", {0.5f, 1}, {0, -80}, {300, 60}, "Your name");
  });
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  world.Step();

  world.Tap(button->sceneObject().GetComponent<RectTransform>()->screenRect().Center());
  EXPECT_EQ(clicks, 1);

  // Six items of 100 and five gaps of 10 make 650, which is 250 more than the 400 wide view.
  // Without that overflow the drag would have nothing to scroll, and 0.2 stands for 50 units of
  // it.
  EXPECT_FLOAT_EQ(scroll->content->size().x, 6 * 100 + 5 * 10);
  world.Drag(0, {700, 360}, {500, 360}, 10);
  EXPECT_GT(scroll->horizontalNormalizedPosition(), 0.2f);

  // The tap comes before the typing because it is what picks the field that receives the
  // characters.
  world.Tap(field->sceneObject().GetComponent<RectTransform>()->screenRect().Center());
  world.Type("Ada");
  EXPECT_EQ(field->text(), "Ada");
  EXPECT_EQ(field->textComponent->text, "Ada");
  EXPECT_FALSE(field->placeholder->enabled());
}

}  // namespace
}  // namespace engine
