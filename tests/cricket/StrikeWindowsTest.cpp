#include <gtest/gtest.h>

#include "cricket/FloatRange.h"
#include "cricket/HitType.h"
#include "cricket/Pitch.h"

namespace {

using cricket::HitType;
using cricket::Pitch;
using cricket::StrikeType;

// The first window that holds the swing's contact time and side decides; both ends count.
TEST(StrikeWindows, TheFirstMatchingWindowDecides) {
  Pitch p;
  p.strikeTimes = {{{0.50f, 0.70f}, StrikeType::Either, HitType::fourLeftWall},
                   {{0.60f, 0.80f}, StrikeType::Right, HitType::sixRightBack}};
  struct Case {
    StrikeType swing;
    float t;
    HitType expected;
  };
  const Case cases[] = {
      {StrikeType::Right, 0.65f, HitType::fourLeftWall},  // both hold it: the first wins
      {StrikeType::Right, 0.75f, HitType::sixRightBack},
      {StrikeType::Left, 0.75f, HitType::NONE},
      {StrikeType::Left, 0.50f, HitType::fourLeftWall},  // the ends are inside
      {StrikeType::Left, 0.70f, HitType::fourLeftWall},
      {StrikeType::Right, 0.80f, HitType::sixRightBack},
      {StrikeType::Right, 0.49f, HitType::NONE},  // before the first window
      {StrikeType::Right, 0.81f, HitType::NONE},  // after the last
  };
  for (const Case& c : cases)
    EXPECT_EQ(p.AttemptHitAt(c.swing, c.t), c.expected)
        << cricket::StrikeTypeName(c.swing) << " at " << c.t;
}

TEST(StrikeWindows, NoWindowsMeanNoHit) {
  Pitch p;
  EXPECT_EQ(p.AttemptHitAt(StrikeType::Left, 0.6f), HitType::NONE);
}

// A range is the same either way round, and an end a rounding away still counts.
TEST(StrikeWindows, RangesForgiveOrderAndRounding) {
  const cricket::FloatRange reversed{0.8f, 0.6f};
  EXPECT_TRUE(reversed.Contains(0.7f));
  EXPECT_TRUE(reversed.Contains(0.6f));
  EXPECT_FALSE(reversed.Contains(0.59f));
  const float end = 0.1f + 0.2f;  // not exactly 0.3 in floats
  EXPECT_TRUE((cricket::FloatRange{0.3f, 0.5f}.Contains(end)));
  EXPECT_TRUE((cricket::FloatRange{0.0f, 0.0f}.Contains(0.0f)));
}

// The outcome comes from the name: runs and outs.
TEST(StrikeWindows, OutcomesByName) {
  struct Case {
    HitType hit;
    int runs;
    bool out;
  };
  const Case cases[] = {{HitType::sixLeftFront, 6, false}, {HitType::fourRightWall, 4, false},
                        {HitType::threeLeft, 3, false},    {HitType::twoRightFielder, 2, false},
                        {HitType::outRight2, 0, true},     {HitType::NONE, 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(cricket::RunsOf(c.hit), c.runs) << cricket::HitTypeName(c.hit);
    EXPECT_EQ(cricket::IsOut(c.hit), c.out) << cricket::HitTypeName(c.hit);
    EXPECT_EQ(cricket::HitTypeFromName(cricket::HitTypeName(c.hit)), c.hit);
  }
}

}  // namespace
