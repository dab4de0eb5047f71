/*
 * Pins down the rotation convention, how poses combine through parents, sibling order and
 * rounding. Expected positions are worked out by hand from one fact, that a positive quarter turn
 * about y takes +z to +x. Tests that create objects build an EngineWorld first.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerAnglesRoundTripInTheGameConvention) {
  // Turning 90 degrees about y takes +z (forward) to +x (right), seen from above clockwise.
  ExpectNear(QuatFromEuler({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
  for (Vec3 e : {Vec3(10, 20, 30), Vec3(0, 270, 0), Vec3(45, 0, 300), Vec3(350, 180, 5)}) {
    Vec3 back = EulerFromQuat(QuatFromEuler(e));
    // Different angle triples can describe one orientation, so rotations are compared instead of
    // angles. A quaternion and its negative are the same rotation, which is why the dot product
    // may be 1 or -1.
    Quat a = QuatFromEuler(e), b = QuatFromEuler(back);
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
  }
  // Here the angles themselves count: a turn of 270 has to come back as 270, not as -90.
  ExpectNear(EulerFromQuat(QuatFromEuler({0, 270, 0})), {0, 270, 0}, 1e-3f);
}

TEST(Transform, WorldPoseComposesThroughParentsAndSurvivesReparenting) {
  testsupport::EngineWorld world;
  SceneObject& parent = CreateObject("parent");
  parent.transform().SetPosition({1, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  SceneObject& child = CreateObject("child", &parent);
  child.transform().SetLocalPosition({0, 0, 1});
  // The parent's turn takes the local offset (0, 0, 1) to (1, 0, 0), and adding the parent's
  // position gives (2, 0, 0).
  ExpectNear(child.transform().position(), {2, 0, 0});
  ExpectNear(child.transform().forward(), {1, 0, 0});
  // Detaching keeps the world pose, so the local values must be recomputed; left alone, the child
  // would jump to (0, 0, 1).
  child.transform().SetParent(nullptr);
  ExpectNear(child.transform().position(), {2, 0, 0});
  ExpectNear(child.transform().forward(), {1, 0, 0});
}

TEST(Transform, RotateAroundAPointMovesAndTurns) {
  testsupport::EngineWorld world;
  SceneObject& cue = CreateObject("cue");
  cue.transform().SetPosition({0, 0, -1});
  cue.transform().RotateAround({0, 0, 0}, {0, 1, 0}, 90);
  ExpectNear(cue.transform().position(), {-1, 0, 0});
  ExpectNear(cue.transform().forward(), {1, 0, 0});
  EXPECT_NEAR(SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
}

TEST(Transform, SiblingOrderCanBeChanged) {
  testsupport::EngineWorld world;
  SceneObject& parent = CreateObject("parent");
  SceneObject& a = CreateObject("a", &parent);
  SceneObject& b = CreateObject("b", &parent);
  SceneObject& c = CreateObject("c", &parent);
  // The order goes from a, b, c to b, c, a here, and to c, b, a once c is moved to the front.
  a.transform().SetAsLastSibling();
  EXPECT_EQ(a.transform().GetSiblingIndex(), 2);
  EXPECT_EQ(parent.transform().GetChild(0), &b.transform());
  c.transform().SetAsFirstSibling();
  EXPECT_EQ(parent.transform().GetChild(0), &c.transform());
  EXPECT_EQ(parent.transform().GetChild(2), &a.transform());
}

// Only exact halves go to the even neighbour, so 0.5 gives 0 and 1.5 gives 2, while 2.6 rounds as
// usual.
TEST(Math, RoundToIntHalvesToEven) {
  EXPECT_EQ(RoundToInt(0.5f), 0);
  EXPECT_EQ(RoundToInt(1.5f), 2);
  EXPECT_EQ(RoundToInt(2.5f), 2);
  EXPECT_EQ(RoundToInt(-1.5f), -2);
  EXPECT_EQ(RoundToInt(2.6f), 3);
}

}  // namespace
