/*
 * Checks how a player's panel dims and restores its graphics. Each test builds a panel whose
 * graphics carry a dim colour of their own, then steps once and compares colours. The list of
 * graphics is either collected by the component or given beforehand, and the two tests cover one
 * way each.
 */
#include "screens/PlayerUI.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/DimmableGraphic.h"
#include "ScreensFixture.h"

namespace {

using screenstest::ScreensTest;

class PlayerUITest : public ScreensTest {
 protected:
  // A panel with a name and two pictures; the second picture's object is inactive.
  void Build(bool presetList) {
    world.Build([&] {
      engine::SceneObject& panel = engine::CreateObject("Panel");
      name.Reset(&Dimmable<engine::Text>(panel, "Name", engine::Color(1.0f, 0.8f, 0.2f, 1.0f)));
      shown.Reset(&Dimmable<engine::Image>(panel, "Shown", engine::Color::White()));
      hidden.Reset(&Dimmable<engine::Image>(panel, "Hidden", engine::Color::White()));
      hidden->sceneObject().SetActive(false);
      ui.Reset(&panel.AddComponent<PlayerUI>());
      // The list is given inside the same Build call that adds the component, before any step
      // runs.
      if (presetList) ui->dimmableObjects = {engine::Ref(name->GetComponent<DimmableGraphic>())};
    });
  }

  template <class G>
  G& Dimmable(engine::SceneObject& parent, const char* objectName, engine::Color color) {
    engine::SceneObject& object = engine::CreateObject(objectName, &parent);
    G& graphic = object.AddComponent<G>();
    graphic.color = color;
    // The dim colour differs from both starting colours, so a graphic that was not dimmed is plain
    // to see.
    object.AddComponent<DimmableGraphic>().dimColor = engine::Color(0.2f, 0.2f, 0.2f, 0.5f);
    return graphic;
  }

  engine::Ref<PlayerUI> ui;
  engine::Ref<engine::Text> name;
  engine::Ref<engine::Image> shown;
  engine::Ref<engine::Image> hidden;
};

TEST_F(PlayerUITest, CollectsTheDimmableGraphicsOfItsActiveObjects) {
  Build(false);
  // Checked before the first step, so the list must be full when Build returns; three graphics
  // minus the inactive one leaves two.
  ASSERT_EQ(ui->dimmableObjects.size(), 2u);
  world.Step();
  EXPECT_EQ(name->color, engine::Color(0.2f, 0.2f, 0.2f, 0.5f));
  EXPECT_EQ(shown->color, engine::Color(0.2f, 0.2f, 0.2f, 0.5f));
  EXPECT_EQ(hidden->color, engine::Color::White());
  ui->UnDimUI();
  EXPECT_EQ(name->color, engine::Color(1.0f, 0.8f, 0.2f, 1.0f))
      << "back to the colour it was made with";
  EXPECT_EQ(shown->color, engine::Color::White());
}

TEST_F(PlayerUITest, KeepsAListTheSceneGave) {
  Build(true);
  ASSERT_EQ(ui->dimmableObjects.size(), 1u);
  world.Step();
  EXPECT_EQ(name->color, engine::Color(0.2f, 0.2f, 0.2f, 0.5f));
  // This picture could be dimmed as well, but the given list leaves it out, so it keeps its
  // colour.
  EXPECT_EQ(shown->color, engine::Color::White());
}

}  // namespace
