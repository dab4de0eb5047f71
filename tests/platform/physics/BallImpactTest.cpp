#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/BallImpact.h"
#include "PoolBallFigures.h"

using namespace engine;

namespace {

using physicstest::kMass;
using physicstest::kRadius;

BallImpact::Ball PoolBall(const Vec3& at, const Vec3& velocity = Vec3(0.0f)) {
  return {at, velocity, Vec3(0.0f), kRadius, 1.0f / kMass, 2.5f / (kMass * kRadius * kRadius)};
}

Vec3 Momentum(const BallImpact& impact) {
  Vec3 p(0.0f);
  for (const BallImpact::Ball& b : impact.balls) p += b.velocity / b.inverseMass;
  return p;
}

float AngleDeg(const Vec3& a, const Vec3& b) {
  return std::acos(std::fmin(1.0f, Dot(Normalize(a), Normalize(b)))) * kRad2Deg;
}

// A moving ball just touching a still one: what it keeps along the line of centres and what it
// gives. A frozen row of balls behind: the blow passes along it.
BallImpact Row(int balls, float speed, float restitution, float friction = 0.0f) {
  BallImpact impact;
  for (int i = 0; i < balls; ++i)
    impact.balls.push_back(PoolBall(Vec3(2.0f * kRadius * static_cast<float>(i), kRadius, 0.0f),
                                    i == 0 ? Vec3(speed, 0.0f, 0.0f) : Vec3(0.0f)));
  for (int i = 0; i + 1 < balls; ++i) impact.contacts.push_back({i, i + 1, restitution, friction});
  return impact;
}

TEST(BallImpactTest, ALonePairPartsAtItsRestitutionAtAnySpeed) {
  struct Case {
    float speed, restitution;
  };
  const Case cases[] = {{0.03f, 0.98f}, {1.0f, 0.98f}, {8.0f, 0.98f},
                        {16.0f, 0.98f}, {2.0f, 0.5f},  {2.0f, 1.0f}};
  for (const Case& c : cases) {
    BallImpact impact = Row(2, c.speed, c.restitution);
    const Vec3 before = Momentum(impact);
    impact.Resolve();
    const float parting = impact.balls[1].velocity.x - impact.balls[0].velocity.x;
    EXPECT_NEAR(parting / c.speed, c.restitution, 0.005f)
        << "speed " << c.speed << ", restitution " << c.restitution;
    EXPECT_NEAR(Length(Momentum(impact) - before), 0.0f, 1e-4f * kMass * c.speed)
        << "speed " << c.speed;
    EXPECT_GT(impact.contacts[0].impulse, 0.0f);
    EXPECT_GE(impact.contacts[0].firstPress, 0.0f);
    EXPECT_LT(impact.contacts[0].firstPress, 0.1f * BallImpact::kContactTime);
  }
}

TEST(BallImpactTest, AHarderBlowIsAShorterOne) {
  const float slow = Row(2, 0.5f, 0.98f).Resolve();
  const float fast = Row(2, 8.0f, 0.98f).Resolve();
  EXPECT_LT(fast, slow);
  // Hertz: the time goes as the fifth root of the speed.
  EXPECT_NEAR(slow / fast, std::pow(16.0f, 0.2f), 0.1f);
  EXPECT_NEAR(Row(2, 1.0f, 1.0f).Resolve(), BallImpact::kContactTime,
              0.05f * BallImpact::kContactTime);
}

// A stun half-ball hit, the struck ball's path.
Vec3 HalfBallHit(float friction) {
  BallImpact impact;
  const Vec3 line = AngleAxis(30.0f, Vec3(0.0f, 1.0f, 0.0f)) * Vec3(1.0f, 0.0f, 0.0f);
  impact.balls.push_back(PoolBall(Vec3(0.0f, kRadius, 0.0f), Vec3(2.0f, 0.0f, 0.0f)));
  impact.balls.push_back(PoolBall(Vec3(0.0f, kRadius, 0.0f) + line * (2.0f * kRadius)));
  impact.contacts.push_back({0, 1, 0.98f, friction});
  impact.Resolve();
  return impact.balls[1].velocity;
}

// The struck ball leaves along the line of centres (as it turns a little while the balls slide
// past each other), thrown off it by the friction between the balls towards the way the striking
// ball went, but never by more than stops their surfaces sliding.
TEST(BallImpactTest, FrictionThrowsTheStruckBallByAtMostWhatStopsTheSlide) {
  struct Case {
    float friction, throwDeg;
  };
  // Sliding all through the contact the throw is atan(friction); a high friction stops the slide
  // part way, at 1/7 of the slip (both balls' linear and spin give) over the normal impulse.
  const float slip = std::sin(30.0f * kDeg2Rad), normal = 0.99f * std::cos(30.0f * kDeg2Rad);
  const Case cases[] = {{0.01f, std::atan(0.01f) * kRad2Deg},
                        {0.05f, std::atan(0.05f) * kRad2Deg},
                        {1.0f, std::atan(slip / 7.0f / normal) * kRad2Deg}};
  const Vec3 frictionless = HalfBallHit(0.0f);
  EXPECT_LT(
      AngleDeg(frictionless, AngleAxis(30.0f, Vec3(0.0f, 1.0f, 0.0f)) * Vec3(1.0f, 0.0f, 0.0f)),
      0.5f);
  for (const Case& c : cases) {
    const Vec3 thrown = HalfBallHit(c.friction);
    EXPECT_NEAR(AngleDeg(thrown, frictionless), c.throwDeg, 0.05f) << "friction " << c.friction;
    EXPECT_LT(AngleDeg(thrown, Vec3(1, 0, 0)), AngleDeg(frictionless, Vec3(1, 0, 0)))
        << "friction " << c.friction;
  }
}

// Friction that falls with the sliding speed, as between real balls: a slow cut throws the struck
// ball furthest, and the throw is atan(mu) at the speed the surfaces slide when they meet (half
// the approach, on a half-ball hit), unless that friction stops the slide part way.
TEST(BallImpactTest, SpeedDependentFrictionThrowsSlowCutsMost) {
  const float a = 0.00995f, b = 0.108f, c = 1.088f;
  const Vec3 line = AngleAxis(30.0f, Vec3(0.0f, 1.0f, 0.0f)) * Vec3(1.0f, 0.0f, 0.0f);
  auto hit = [&](float speed, float slowFriction) {
    BallImpact impact;
    impact.balls.push_back(PoolBall(Vec3(0.0f, kRadius, 0.0f), Vec3(speed, 0.0f, 0.0f)));
    impact.balls.push_back(PoolBall(Vec3(0.0f, kRadius, 0.0f) + line * (2.0f * kRadius)));
    impact.contacts.push_back({0, 1, 0.94f, slowFriction > 0.0f ? a : 0.0f, slowFriction, c});
    impact.Resolve();
    return impact.balls[1].velocity;
  };
  float previous = 90.0f;
  for (float speed : {0.5f, 1.5f, 3.5f}) {
    const float thrown = AngleDeg(hit(speed, b), hit(speed, 0.0f));
    const float mu = a + b * std::exp(-c * 0.5f * speed);
    const float stopsTheSlide = 0.5f / 7.0f / (0.97f * std::cos(30.0f * kDeg2Rad));
    EXPECT_NEAR(thrown, std::atan(std::fmin(mu, stopsTheSlide)) * kRad2Deg, 0.1f)
        << "at " << speed << " m/s";
    EXPECT_LT(thrown, previous) << "at " << speed << " m/s";
    previous = thrown;
  }
}

// Balls frozen in a row: the blow runs along them and the last one leaves with nearly all of it,
// the others all but stopping (as on a real table, and as Hertz's contacts do).
TEST(BallImpactTest, AFrozenRowPassesTheBlowToItsLastBall) {
  for (int balls : {3, 5}) {
    BallImpact impact = Row(balls, 4.0f, 0.98f);
    impact.Resolve();
    EXPECT_GT(impact.balls.back().velocity.x, 0.85f * 4.0f) << balls << " balls";
    for (int i = 0; i + 1 < balls; ++i)
      EXPECT_LT(std::fabs(impact.balls[static_cast<size_t>(i)].velocity.x), 0.2f * 4.0f)
          << "ball " << i;
    for (int i = 1; i + 1 < balls; ++i)
      EXPECT_GT(impact.contacts[static_cast<size_t>(i)].firstPress,
                impact.contacts[static_cast<size_t>(i - 1)].firstPress)
          << "the blow goes down the row";
  }
}

// Contacts that are not pressed (the balls part, or stand side by side) carry nothing.
TEST(BallImpactTest, ContactsThatDoNotCloseCarryNothing) {
  BallImpact impact;
  impact.balls.push_back(PoolBall(Vec3(0.0f, kRadius, 0.0f), Vec3(1.0f, 0.0f, 0.0f)));
  impact.balls.push_back(PoolBall(Vec3(2.0f * kRadius, kRadius, 0.0f)));
  impact.balls.push_back(PoolBall(Vec3(-2.1f * kRadius, kRadius, 0.0f)));  // behind: left at once
  impact.balls.push_back(PoolBall(Vec3(0.0f, kRadius, 2.05f * kRadius)));  // beside
  impact.contacts = {{0, 1, 0.98f, 0.01f}, {0, 2, 0.98f, 0.01f}, {0, 3, 0.98f, 0.01f}};
  impact.Resolve();
  EXPECT_GT(impact.contacts[0].impulse, 0.0f);
  EXPECT_EQ(impact.contacts[1].impulse, 0.0f);
  EXPECT_EQ(impact.contacts[1].firstPress, -1.0f);
  EXPECT_LT(impact.contacts[2].impulse, 1e-3f * kMass);  // a graze of the friction's making at most
  EXPECT_LT(Length(impact.balls[2].velocity), 1e-6f);
}

}  // namespace
