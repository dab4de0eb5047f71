#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "support/World.h"

namespace engine {
namespace {

constexpr float kHeight = 1.5f;

// The table camera: straight down from 1.5 m over the middle of the table.
class CameraTest : public ::testing::Test {
 protected:
  testsupport::World world;
  Camera* camera = nullptr;

  void SetUp() override {
    world.Build([&] {
      SceneObject& o = world.engine().CreateObject("Main Camera");
      o.tag = "MainCamera";
      o.transform().SetPosition(Vec3(0, kHeight, 0));
      o.transform().SetEulerAngles(Vec3(90, 0, 0));
      camera = &o.AddComponent<Camera>();
    });
    world.Step();
  }
};

TEST_F(CameraTest, TopViewHasXRightAndZUpTheScreen) {
  Vec3 centre = camera->WorldToScreenPoint(Vec3(0, 0, 0));
  Vec3 right = camera->WorldToScreenPoint(Vec3(0.3f, 0, 0));
  Vec3 up = camera->WorldToScreenPoint(Vec3(0, 0, 0.3f));
  EXPECT_NEAR(centre.x, Screen::width / 2.0f, 0.01f);
  EXPECT_NEAR(centre.y, Screen::height / 2.0f, 0.01f);
  EXPECT_NEAR(centre.z, kHeight, 1e-4f);
  EXPECT_GT(right.x, centre.x + 50);
  EXPECT_NEAR(right.y, centre.y, 0.01f);
  EXPECT_GT(up.y, centre.y + 50);
  EXPECT_NEAR(up.x, centre.x, 0.01f);
}

TEST_F(CameraTest, ScreenToWorldAtTheTablesDepthUndoesWorldToScreen) {
  const Vec3 points[] = {{0, 0, 0}, {0.9f, 0, -0.4f}, {-1.2f, 0, 0.6f}, {0.3f, 0.0286f, 0.2f}};
  for (const Vec3& p : points) {
    Vec3 s = camera->WorldToScreenPoint(p);
    Vec3 back = camera->ScreenToWorld(Vec3(s.x, s.y, kHeight - p.y));
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
    EXPECT_NEAR(back.z, p.z, 1e-4f);
  }
}

TEST_F(CameraTest, ScreenCornersSpanTheFieldOfView) {
  // 60 degrees vertically: at depth d the view is 2 d tan 30 high, and as wide as the aspect says.
  Vec3 topRight = camera->ScreenToWorld(Vec3(float(Screen::width), float(Screen::height), kHeight));
  float halfHeight = kHeight * std::tan(30.0f * kDeg2Rad);
  EXPECT_NEAR(topRight.z, halfHeight, 1e-4f);
  EXPECT_NEAR(topRight.x, halfHeight * float(Screen::width) / float(Screen::height), 1e-4f);
  EXPECT_NEAR(topRight.y, 0.0f, 1e-5f);
}

TEST_F(CameraTest, AMinimumAspectKeepsTheViewsWidthOnASquarerWindow) {
  camera->minimumAspect = 16.0f / 9.0f;
  const float halfHeight = kHeight * std::tan(30.0f * kDeg2Rad);
  auto topRight = [&] {
    return camera->ScreenToWorld(Vec3(float(Screen::width), float(Screen::height), kHeight));
  };
  auto onScreen = [&](const Vec3& world) { return camera->WorldToScreenPoint(world); };

  Screen::width = 1280;  // the shape itself, and wider: the field of view as set
  Screen::height = 720;
  EXPECT_NEAR(topRight().z, halfHeight, 1e-4f);
  Screen::width = 2340;
  Screen::height = 1080;
  EXPECT_NEAR(topRight().z, halfHeight, 1e-4f);

  Screen::width = 900;  // squarer: as wide as at 16:9, taller
  Screen::height = 700;
  EXPECT_NEAR(topRight().x, halfHeight * 16.0f / 9.0f, 1e-4f);
  EXPECT_NEAR(topRight().z, halfHeight * 16.0f / 9.0f * 700.0f / 900.0f, 1e-4f);
  // Drawing agrees with picking: the corner's world point projects back to the corner.
  Vec3 corner = onScreen(Vec3(topRight().x, 0.0f, topRight().z));
  EXPECT_NEAR(corner.x, 900.0f, 0.05f);
  EXPECT_NEAR(corner.y, 700.0f, 0.05f);
}

TEST_F(CameraTest, MainCameraIsTheTaggedOneAndGoesWhenDisabled) {
  EXPECT_EQ(Camera::main(), camera);
  Camera* other = nullptr;
  world.Build([&] { other = &world.engine().CreateObject("Other").AddComponent<Camera>(); });
  world.Step();
  EXPECT_EQ(Camera::main(), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::main(), other);
  other->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ViewMatrixMirrorsTheLeftHandedWorld) {
  // The left-handed world seen through a right-handed GL view: the view's basis has determinant -1.
  Mat4 v = camera->viewMatrix();
  EXPECT_NEAR(glm::determinant(Mat3(v)), -1.0f, 1e-5f);
  Vec4 eyeSpace = v * Vec4(0, 0, 0, 1);
  EXPECT_NEAR(eyeSpace.z, -kHeight, 1e-5f);  // in front of the camera, down GL's -z
}

}  // namespace
}  // namespace engine
