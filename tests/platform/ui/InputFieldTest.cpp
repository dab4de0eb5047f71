/*
 * Drives a text input field through simulated taps, typing and key presses, then checks its text,
 * focus, caret and events. The fixture builds a canvas with the field in the middle of the screen
 * and a second box below it, and hooks listeners that log every event into vectors. The tests then
 * act through the world or the field's own setters and read both the field and those logs. Typing
 * reaches the field only after a tap has focused it, so most tests begin with a tap. An edit can
 * finish by Enter, Escape or a press elsewhere, and the tests tell these apart by which logs grow
 * and which text survives.
 */
#include "platform/ui/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "support/World.h"
#include "UiKit.h"

namespace engine {
namespace {

// GoogleTest makes a new fixture for each test, so every test starts with its own world and empty
// event logs.
class InputFieldTest : public ::testing::Test {
 protected:
  testsupport::World world;
  InputField* field = nullptr;
  Text* label = nullptr;
  Text* hint = nullptr;
  // One entry is added per event, in order, so a comparison with a whole vector also catches a
  // repeated or extra report.
  std::vector<std::string> changed, ended, submitted;
  // The field is 300x60 around the screen centre. The "Other" box sits 260 below it, at y = 360 -
  // 260 = 100, which is where the second point lands.
  const Vec2 onField{640, 360};
  const Vec2 elsewhere{640, 100};

  void SetUp() override {
    world.Build([&] {
      SceneObject& canvas = uikit::MakeCanvas(world.engine());
      uikit::MakeBox(world.engine(), canvas, "Other", {0.5f, 0.5f}, {0, -260}, {200, 60});
      SceneObject& box =
          uikit::MakeBox(world.engine(), canvas, "NameField", {0.5f, 0.5f}, {0, 0}, {300, 60});
      field = &box.AddComponent<InputField>();
      SceneObject& text = world.engine().CreateObject("Text", &box);
      text.AddComponent<RectTransform>().Stretch(8, 4, 8, 4);
      label = &text.AddComponent<Text>();
      // Both texts are stretched over the box, so they give up raycasts to let a tap in the middle
      // land on the box that holds the field.
      label->raycastTarget = false;
      SceneObject& placeholder = world.engine().CreateObject("Placeholder", &box);
      placeholder.AddComponent<RectTransform>().Stretch(8, 4, 8, 4);
      hint = &placeholder.AddComponent<Text>();
      hint->text = "Enter name...";
      hint->raycastTarget = false;
      field->textComponent.Reset(label);
      field->placeholder.Reset(hint);
      field->characterLimit = 8;
    });
    field->onValueChanged.AddListener([this](const std::string& s) { changed.push_back(s); });
    field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    field->onSubmit.AddListener([this](const std::string& s) { submitted.push_back(s); });
    world.Step();
  }
};

TEST_F(InputFieldTest, TypingNeedsFocusAndStopsAtTheLimit) {
  world.Type("ignored");
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(hint->enabled());

  world.Tap(onField);
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(InputField::AnyFocused());
  world.Type("Ann");
  world.Type("abelle!!");
  // "Annabelle!!" would be 11 characters; with the limit of 8 the part that fits is kept rather
  // than the whole input being refused.
  EXPECT_EQ(field->text(), "Annabell");
  EXPECT_EQ(label->text, "Annabell");
  EXPECT_FALSE(hint->enabled());
  // The second entry is the text after cutting, and each Type call gave one report, not one per
  // character.
  EXPECT_EQ(changed, (std::vector<std::string>{"Ann", "Annabell"}));
  world.Type("x");  // full: nothing changes, nothing is reported
  EXPECT_EQ(changed.size(), 2u);

  world.PressKey(Key::Backspace);
  world.PressKey(Key::Left);
  world.Type("L");
  // Backspace leaves "Annabel" with the caret at 7, Left moves it to 6, and the new "L" goes in
  // between "Annabe" and "l", leaving the caret at 7.
  EXPECT_EQ(field->text(), "AnnabeLl");
  EXPECT_EQ(field->caretPosition(), 7);
}

TEST_F(InputFieldTest, EnterSubmitsAndKeepsTheText) {
  world.Tap(onField);
  world.Type("Kim");
  world.PressKey(Key::Enter);
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(InputField::AnyFocused());
  EXPECT_EQ(submitted, (std::vector<std::string>{"Kim"}));
  // Enter raises both events, whereas Escape raises the end of the edit without a submit.
  EXPECT_EQ(ended, (std::vector<std::string>{"Kim"}));
  EXPECT_FALSE(field->wasCanceled());
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
  world.Type("more");
  EXPECT_EQ(field->text(), "Kim");
}

TEST_F(InputFieldTest, EscapeRestoresTheTextTheEditStartedWith) {
  field->SetText("Jo");
  // SetText reports its change too, so the log is emptied to leave just what the edit itself
  // causes.
  changed.clear();
  world.Tap(onField);
  world.Type("hnny");
  world.PressKey(Key::Escape);
  EXPECT_FALSE(field->isFocused());
  EXPECT_TRUE(field->wasCanceled());
  EXPECT_EQ(field->text(), "Jo");
  EXPECT_EQ(label->text, "Jo");
  // Going back to the starting text counts as a change, so listeners see "Jo" again after
  // "Johnny".
  EXPECT_EQ(changed, (std::vector<std::string>{"Johnny", "Jo"}));
  EXPECT_EQ(ended, (std::vector<std::string>{"Jo"}));
  EXPECT_TRUE(submitted.empty());
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEditKeepingTheText) {
  world.Tap(onField);
  world.Type("Sam");
  world.Tap(elsewhere);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"Sam"}));
  EXPECT_EQ(field->text(), "Sam");
  // Pressing on the field again picks the edit up where it was.
  world.Tap(onField);
  world.Type("my");
  // The new letters land after "Sam", so the caret is at the end of the kept text when focus
  // returns.
  EXPECT_EQ(field->text(), "Sammy");
}

TEST_F(InputFieldTest, SetTextHonoursTheLimitAndReportsOnlyRealChanges) {
  field->SetText("ABCDEFGHIJKL");
  EXPECT_EQ(field->text(), "ABCDEFGH");
  // This equals the text already stored after the cut to 8, so it adds no second entry to the log.
  field->SetText("ABCDEFGH");
  EXPECT_EQ(changed, (std::vector<std::string>{"ABCDEFGH"}));
}

TEST_F(InputFieldTest, TheCaretShowsOnlyWhileFocusedAndBlinks) {
  // An index of -1 on the label means that no caret is drawn.
  EXPECT_EQ(label->caretIndex, -1);
  world.Tap(onField);
  world.Type("ab");
  EXPECT_EQ(label->caretIndex, 2);
  bool sawOff = false;
  // Stops at the first frame with the caret hidden. The bound of 90 frames makes a caret that
  // never blinks fail instead of looping forever.
  for (int i = 0; i < 90 && !sawOff; ++i) {
    world.Step();
    sawOff = label->caretIndex == -1;
  }
  EXPECT_TRUE(sawOff);
  world.PressKey(Key::Enter);
  world.Step(60);
  EXPECT_EQ(label->caretIndex, -1);
}

TEST_F(InputFieldTest, AFieldThatIsNotInteractableTakesNoFocus) {
  field->interactable = false;
  world.Tap(onField);
  world.Type("no");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->text(), "");
}

}  // namespace
}  // namespace engine
