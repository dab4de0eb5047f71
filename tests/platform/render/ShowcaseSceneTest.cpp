// The showcase as a player uses it with the mouse: buttons, the ball strip, the name field, and
// the balls rolling on the cloth.
#include <gtest/gtest.h>

#include "platform/audio/AudioOutput.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "support/World.h"

namespace engine {
namespace {

class ShowcaseSceneTest : public ::testing::Test {
 protected:
  testsupport::World world;
  // A failed assertion here keeps the test body from running, so the tests can count on a loaded
  // scene.
  void SetUp() override {
    ASSERT_TRUE(world.LoadScene("Showcase"));
    world.Step(2);
  }
  // The middle of a UI object on the screen, ready for Tap or Drag. A missing object is reported
  // and gives (0, 0), so the test fails without dereferencing null.
  Vec2 Centre(const char* name) {
    SceneObject* o = world.engine().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->GetComponent<RectTransform>()->screenRect().Center() : Vec2(0.0f);
  }
  std::string Status() {
    return world.engine().Find("Status")->GetComponentInChildren<Text>()->text;
  }
};

TEST_F(ShowcaseSceneTest, ButtonsCountTheirPressesAndSound) {
  // Empties the log so that only sounds made from here on can satisfy the checks below.
  AudioOutput::ClearLog();
  world.Tap(Centre("RackButton"));
  world.Step(2);
  EXPECT_EQ(Status(), "Rack pressed 1 time");
  world.Tap(Centre("RackButton"));
  world.Step(2);
  EXPECT_EQ(Status(), "Rack pressed 2 times");
  bool rack = false, click = false;
  for (const auto& p : AudioOutput::Log()) {
    rack |= p.clip == "rack";
    click |= p.clip == "button";
  }
  EXPECT_TRUE(rack);
  EXPECT_TRUE(click);
}

TEST_F(ShowcaseSceneTest, TheNameFieldGreetsOnEnter) {
  // The tap must come first: it gives the field the focus that the typed text and Enter need.
  world.Tap(Centre("NameField"));
  world.Step();
  world.Type("Ann");
  world.Step();
  world.PressKey(Key::Enter);
  world.Step(2);
  EXPECT_EQ(Status(), "Hello, Ann!");
}

TEST_F(ShowcaseSceneTest, TheBallStripScrollsSideways) {
  ScrollRect* strip = world.engine().Find("BallStrip")->GetComponent<ScrollRect>();
  float before = strip->horizontalNormalizedPosition();
  Vec2 from = Centre("BallStrip");
  // Dragging 150 to the left pulls the content along, which raises the normalized position.
  world.Drag(0, from, from - Vec2(150, 0), 10);
  world.StepSeconds(1.0f);
  EXPECT_GT(strip->horizontalNormalizedPosition(), before + 0.05f);
}

TEST_F(ShowcaseSceneTest, SixteenBallsRollOnTheClothInView) {
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  // The scene runs on 0.3 seconds for each ball, so ball 15 is first looked at 4.5 seconds after
  // ball 0.
  for (int n = 0; n < 16; ++n) {
    SCOPED_TRACE(n);
    SceneObject* ball = world.engine().Find("Ball" + std::to_string(n));
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(ball->GetComponent<MeshRenderer>(), nullptr);
    Vec3 p0 = ball->transform().position();
    Quat q0 = ball->transform().rotation();
    Vec3 s = cam->WorldToScreenPoint(p0);
    EXPECT_GT(s.x, 0);
    EXPECT_LT(s.x, 1280);
    EXPECT_GT(s.y, 0);
    EXPECT_LT(s.y, 720);
    world.StepSeconds(0.3f);
    Vec3 p1 = ball->transform().position();
    EXPECT_GT(Distance(p0, p1), 0.002f);
    EXPECT_NEAR(p1.y, 0.028575f, 1e-6f);  // on the cloth
    // Rolling, not sliding: the turn matches the distance over the radius.
    float turned = glm::angle(ball->transform().rotation() * glm::inverse(q0));
    float rolled = Distance(p0, p1) / 0.028575f;
    // Beyond about half a turn the angle between two rotations no longer tells how far the ball
    // rolled, so long rolls are skipped. The leeway grows with the distance: 0.05 m is 1.75
    // radians, give or take 0.66.
    if (rolled < 3.0f) {
      EXPECT_NEAR(turned, rolled, 0.35f * rolled + 0.05f);
    }
  }
}

TEST_F(ShowcaseSceneTest, TheTableSpriteLiesUnderTheBalls) {
  SpriteRenderer* table = world.engine().Find("Table")->GetComponent<SpriteRenderer>();
  ASSERT_NE(table, nullptr);
  Bounds b = table->bounds();
  EXPECT_NEAR(b.Size().x, 2.84f, 1e-3f);
  EXPECT_NEAR(b.Size().z, 1.56f, 1e-3f);
  // The sprite lies at height 0, one ball radius below the balls' centres.
  EXPECT_NEAR(b.center.y, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
