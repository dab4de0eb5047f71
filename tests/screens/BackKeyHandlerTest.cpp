#include "screens/BackKeyHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NavigationTestKit.h"
#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiBuild.h"

namespace ui = engine::ui;

namespace {

using engine::Vec2;
using testsupport::World;

// A screen with a way back of its own and two panels over it, each way writing down its name.
class BackKeyHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Build([this] {
      engine::Instantiate(Loader::Prefab());
      engine::SceneObject& canvas = ui::Canvas("Canvas");
      field = &ui::TextInput(canvas, "Field", Vec2(0.5f), Vec2(0.0f), Vec2(400.0f, 60.0f), "");
      lower = &ui::Fill(canvas, "Lower");
      upper = &ui::Fill(canvas, "Upper");
      handler = &engine::CreateObject("Screen").AddComponent<BackKeyHandler>();
      handler->Add([this] { taken.push_back("screen"); });
      handler->AddPanel(*lower, [this] { Close(*lower, "lower"); });
      handler->AddPanel(*upper, [this] { Close(*upper, "upper"); });
    });
    world.Step();
  }
  void Close(engine::SceneObject& panel, const std::string& name) {
    panel.SetActive(false);
    taken.push_back(name);
  }

  World world;
  engine::InputField* field = nullptr;
  engine::SceneObject* lower = nullptr;
  engine::SceneObject* upper = nullptr;
  BackKeyHandler* handler = nullptr;
  std::vector<std::string> taken;
};

TEST_F(BackKeyHandlerTest, EachEscapeTakesTheTopMostOpenWayBack) {
  for (int i = 0; i < 4; ++i) world.PressKey(engine::Key::Escape);
  EXPECT_EQ(taken, (std::vector<std::string>{"upper", "lower", "screen", "screen"}));
}

TEST_F(BackKeyHandlerTest, AClosedPanelIsPassedOver) {
  upper->SetActive(false);
  lower->SetActive(true);
  world.PressKey(engine::Key::Escape);
  EXPECT_EQ(taken, (std::vector<std::string>{"lower"}));
}

TEST_F(BackKeyHandlerTest, WithNothingOpenTheKeyDoesNothing) {
  BackKeyHandler none;
  EXPECT_FALSE(none.GoBack());
  handler->ways.erase(handler->ways.begin());  // no way back of the screen's own
  lower->SetActive(false);
  upper->SetActive(false);
  EXPECT_FALSE(handler->GoBack());
  world.PressKey(engine::Key::Escape);
  EXPECT_TRUE(taken.empty());
}

// Escape while typing ends the typing only, whichever hears the key first.
TEST_F(BackKeyHandlerTest, TypingTakesTheKey) {
  field->ActivateInputField();
  world.Step();
  world.PressKey(engine::Key::Escape);
  EXPECT_FALSE(field->isFocused());
  EXPECT_TRUE(taken.empty());
  world.PressKey(engine::Key::Escape);
  EXPECT_EQ(taken, (std::vector<std::string>{"upper"}));
}

// The cover of a scene change takes every touch; it takes the key as well.
TEST_F(BackKeyHandlerTest, NothingGoesBackDuringASceneChange) {
  world.engine().SetSceneList(navtest::ListWithStandIns());
  ASSERT_TRUE(PoolSceneManager::Instance()->GoToShop());
  world.PressKey(engine::Key::Escape);
  EXPECT_TRUE(taken.empty());
}

}  // namespace
