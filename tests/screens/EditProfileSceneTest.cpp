// The profile editor as a player meets it after a first launch, driven by taps, typing and the
// Escape key.
#include <gtest/gtest.h>

#include <string>

#include "NavigationTestKit.h"
#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "profile/PlayerInfo.h"

namespace {

using testsupport::World;

class EditProfileSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.LoadScene("Launch");
    ASSERT_TRUE(navtest::ArriveAt(world, "EditProfile"));
    world.Step();
    name = PlayerInfo::Instance()->PlayerName();
    engine::SceneObject* field = engine::Find("NameField");
    ASSERT_NE(field, nullptr);
    nameField = field->GetComponent<engine::InputField>();
  }

  World world;
  std::string name;
  engine::InputField* nameField = nullptr;
};

// Escape is the Cancel button: back to the menu, nothing stored; a second press while the
// screen changes does not ask for a second change.
TEST_F(EditProfileSceneTest, EscapeCancels) {
  nameField->SetText("Someone Else");
  world.PressKey(engine::Key::Escape);
  world.PressKey(engine::Key::Escape);
  ASSERT_TRUE(navtest::ArriveAt(world, "MainMenu"));
  world.Step(60);
  EXPECT_EQ(navtest::CountEvents(world, "scene: MainMenu"), 1);
  EXPECT_EQ(PlayerInfo::Instance()->PlayerName(), name);
}

// While the name is being typed, Escape only ends the typing (and takes the typing back).
TEST_F(EditProfileSceneTest, WhileTypingEscapeOnlyEndsTheTyping) {
  ASSERT_TRUE(navtest::TapOn(world, "NameField"));
  ASSERT_TRUE(nameField->isFocused());
  world.Type("X");
  world.PressKey(engine::Key::Escape);
  world.Step(30);
  EXPECT_FALSE(navtest::Fading());
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "EditProfile");
  EXPECT_FALSE(nameField->isFocused());
  EXPECT_EQ(nameField->text(), name);

  world.PressKey(engine::Key::Escape);
  ASSERT_TRUE(navtest::ArriveAt(world, "MainMenu"));
  EXPECT_EQ(PlayerInfo::Instance()->PlayerName(), name);
}

}  // namespace
