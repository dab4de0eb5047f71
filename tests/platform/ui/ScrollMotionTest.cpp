#include "platform/ui/ScrollMotion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(ScrollMotion, OffsetBringsTheNearestEndIntoView) {
  // A 1000-wide row in a 300-wide view: in range anywhere from -700 to 0.
  EXPECT_FLOAT_EQ(ScrollMotion::Offset(-200, 1000, 0, 300, 0), 0.0f);
  EXPECT_FLOAT_EQ(ScrollMotion::Offset(50, 1000, 0, 300, 0), -50.0f);
  EXPECT_FLOAT_EQ(ScrollMotion::Offset(-750, 1000, 0, 300, 0), 50.0f);
  // A row shorter than the view stays pinned at its pivot side.
  EXPECT_FLOAT_EQ(ScrollMotion::Offset(0, 100, 0, 300, 0), 0.0f);
  EXPECT_FLOAT_EQ(ScrollMotion::Offset(20, 100, 0, 300, 0), -20.0f);
}

TEST(ScrollMotion, RubberBandResistsMoreTheFurtherItIsPulled) {
  float small = ScrollMotion::RubberDelta(50, 300);
  float large = ScrollMotion::RubberDelta(500, 300);
  EXPECT_GT(small, 0.0f);
  EXPECT_LT(small, 50.0f);
  EXPECT_LT(large, 300.0f);  // never more than one view length however far
  EXPECT_LT(large / 500.0f, small / 50.0f);
  EXPECT_FLOAT_EQ(ScrollMotion::RubberDelta(-50, 300), -small);
}

TEST(ScrollMotion, InertiaDeceleratesAndSettles) {
  ScrollMotion motion;
  motion.velocity = -2000.0f;
  float position = 0.0f;
  int frames = 0;
  float previousStep = 1e9f;
  while (motion.velocity != 0.0f && frames < 10000) {
    float before = position;
    position = motion.Release(position, 0.0f, kFrame);
    float step = std::abs(position - before);
    EXPECT_LE(step, previousStep);
    previousStep = step;
    ++frames;
  }
  EXPECT_EQ(motion.velocity, 0.0f);
  EXPECT_LT(frames, 10000);
  // v0 / ln(1/rate) is where an exponential glide comes to rest.
  float expected = -2000.0f / std::log(1.0f / 0.135f);
  EXPECT_NEAR(position, expected, 25.0f);
}

TEST(ScrollMotion, ElasticSpringReturnsPastTheEndWithoutOvershoot) {
  ScrollMotion motion;
  motion.velocity = 300.0f;  // still moving outwards when released
  float position = 80.0f;    // content 80 past its left end; in range at 0
  bool cameBack = false;
  for (int frame = 0; frame < 600; ++frame) {
    float offset = -position;  // the range ends at 0 here
    position = motion.Release(position, offset, kFrame);
    EXPECT_GE(position, 0.0f);
    if (position == 0.0f && motion.velocity == 0.0f) {
      cameBack = true;
      break;
    }
  }
  EXPECT_TRUE(cameBack);
}

TEST(ScrollMotion, NoInertiaStopsAtOnce) {
  ScrollMotion motion;
  motion.inertia = false;
  motion.velocity = 500.0f;
  EXPECT_FLOAT_EQ(motion.Release(10.0f, 0.0f, kFrame), 10.0f);
  EXPECT_EQ(motion.velocity, 0.0f);
}

TEST(ScrollMotion, DraggingPastTheEndIsResistedOrClampedByMovement) {
  ScrollMotion motion;
  // The finger wants the content at +100; in range it would be 0 (offset -100).
  motion.movement = ScrollMovement::Elastic;
  float elastic = motion.Dragged(100.0f, -100.0f, 300.0f);
  EXPECT_GT(elastic, 0.0f);
  EXPECT_LT(elastic, 100.0f);
  motion.movement = ScrollMovement::Clamped;
  EXPECT_FLOAT_EQ(motion.Dragged(100.0f, -100.0f, 300.0f), 0.0f);
  motion.movement = ScrollMovement::Unrestricted;
  EXPECT_FLOAT_EQ(motion.Dragged(100.0f, -100.0f, 300.0f), 100.0f);
}

TEST(ScrollMotion, TrackingFollowsTheFingerSpeed) {
  ScrollMotion motion;
  for (int i = 0; i < 60; ++i) motion.Track(i * 10.0f, (i + 1) * 10.0f, kFrame);
  EXPECT_NEAR(motion.velocity, 600.0f, 5.0f);
}

}  // namespace
}  // namespace engine
