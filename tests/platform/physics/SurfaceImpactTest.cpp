#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/SurfaceImpact.h"
#include "PoolBallFigures.h"

using namespace engine;

namespace {

using physicstest::kMass;
using physicstest::kRadius;
// A cushion's nose stands at 63.5 % of the ball's diameter: 0.27 radii above its centre.
constexpr float kNoseAbove = 0.27f;

SurfaceImpact::Ball SurfaceBall(const Vec3& velocity, const Vec3& spin = Vec3(0.0f)) {
  return {Vec3(0.0f), velocity, spin, kRadius, 1.0f / kMass, 2.5f / (kMass * kRadius * kRadius)};
}

// The cushion at -x: its nose pushes towards +x and down.
const Vec3 kNose = Normalize(Vec3(std::sqrt(1.0f - kNoseAbove * kNoseAbove), -kNoseAbove, 0.0f));
const SurfaceImpact::Contact kCloth{Vec3(0.0f, 1.0f, 0.0f), 0.0f, 0.2f};

float OffNormalDeg(const Vec3& v) { return std::atan2(std::fabs(v.z), v.x) * kRad2Deg; }

TEST(SurfaceImpactTest, ASquareFrictionlessHitPartsAtTheRestitution) {
  for (float e : {0.0f, 0.5f, 0.62f, 1.0f}) {
    const SurfaceImpact::Contact wall{Vec3(1.0f, 0.0f, 0.0f), e, 0.0f};
    const SurfaceImpact::Ball after =
        SurfaceImpact::Resolve(SurfaceBall(Vec3(-2.0f, 0, 0)), wall, nullptr);
    EXPECT_NEAR(after.velocity.x, 2.0f * e, 0.01f) << "restitution " << e;
    EXPECT_NEAR(after.velocity.z, 0.0f, 1e-6f);
  }
}

TEST(SurfaceImpactTest, ABallThatDoesNotCloseIsUntouched) {
  const SurfaceImpact::Contact wall{Vec3(1.0f, 0.0f, 0.0f), 0.6f, 0.4f};
  const SurfaceImpact::Ball leaving = SurfaceBall(Vec3(0.5f, 0, 1.0f), Vec3(0, 30.0f, 0));
  const SurfaceImpact::Ball after = SurfaceImpact::Resolve(leaving, wall, &kCloth);
  EXPECT_EQ(after.velocity, leaving.velocity);
  EXPECT_EQ(after.spin, leaving.spin);
}

// A ball rolling in at 45 degrees: side that runs along the cushion widens the rebound, reverse
// side narrows it, and the nose pushes the ball into the cloth, which holds it up.
TEST(SurfaceImpactTest, SideSpinWidensOrNarrowsTheRebound) {
  const SurfaceImpact::Contact nose{kNose, 0.62f, 0.4f};
  const Vec3 v = Vec3(-1.0f, 0.0f, 1.0f) * (1.5f / std::sqrt(2.0f));
  const Vec3 roll = Cross(Vec3(0.0f, 1.0f, 0.0f), v) / kRadius;
  auto rebound = [&](float side) {
    const Vec3 spin = roll + Vec3(0.0f, side * 1.5f / kRadius, 0.0f);
    return SurfaceImpact::Resolve(SurfaceBall(v, spin), nose, &kCloth).velocity;
  };
  const Vec3 plain = rebound(0.0f), running = rebound(-0.5f), reverse = rebound(0.5f);
  EXPECT_GT(plain.x, 0.0f);
  EXPECT_GT(OffNormalDeg(running), OffNormalDeg(plain) + 5.0f);
  EXPECT_LT(OffNormalDeg(reverse), OffNormalDeg(plain) - 5.0f);
  for (const Vec3& after : {plain, running, reverse}) EXPECT_GE(after.y, -1e-4f);
}

// Without the cloth the same blow drives the ball down: the nose's push has a downward part.
TEST(SurfaceImpactTest, TheNosePushesDownIntoWhatHoldsTheBallUp) {
  const SurfaceImpact::Contact nose{kNose, 0.62f, 0.0f};
  const SurfaceImpact::Ball free =
      SurfaceImpact::Resolve(SurfaceBall(Vec3(-1.5f, 0, 0)), nose, nullptr);
  const SurfaceImpact::Ball held =
      SurfaceImpact::Resolve(SurfaceBall(Vec3(-1.5f, 0, 0)), nose, &kCloth);
  EXPECT_LT(free.velocity.y, -0.1f);
  EXPECT_NEAR(held.velocity.y, 0.0f, 1e-4f);
}

}  // namespace
