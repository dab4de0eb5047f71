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

// The difficulty stretches each swing's windows about the middle of its scoring ones: on HARD
// (half as wide here) a contact that was a six is two, a four is out; wider, the six is easier.
TEST(StrikeWindows, TheDifficultySetsHowWideAGoodHitIs) {
  Pitch p;
  p.strikeTimes = {{{0.40f, 0.50f}, StrikeType::Right, HitType::outRight},
                   {{0.50f, 0.55f}, StrikeType::Right, HitType::twoRightFielder},
                   {{0.55f, 0.60f}, StrikeType::Right, HitType::sixRightBack},
                   {{0.60f, 0.65f}, StrikeType::Right, HitType::fourRightWall},
                   {{0.65f, 0.75f}, StrikeType::Right, HitType::outRight2},
                   {{0.30f, 0.40f}, StrikeType::Left, HitType::twoLeftFielder}};
  struct Case {
    float width;
    StrikeType swing;
    float t;
    HitType expected;
  };
  const Case cases[] = {
      {1.0f, StrikeType::Right, 0.56f, HitType::sixRightBack},
      {0.5f, StrikeType::Right, 0.56f, HitType::twoRightFielder},
      {0.5f, StrikeType::Right, 0.58f, HitType::sixRightBack},
      {0.5f, StrikeType::Right, 0.62f, HitType::outRight2},
      {0.5f, StrikeType::Right, 0.52f, HitType::outRight},
      {0.5f, StrikeType::Right, 0.48f, HitType::NONE},           // the early out starts at 0.4875
      {0.5f, StrikeType::Left, 0.33f, HitType::twoLeftFielder},  // its own middle, 0.35
      {0.5f, StrikeType::Left, 0.31f, HitType::NONE},
      {1.4f, StrikeType::Right, 0.545f, HitType::sixRightBack},
      {1.4f, StrikeType::Right, 0.48f, HitType::twoRightFielder},
  };
  for (const Case& c : cases) {
    p.goodHitWidth = c.width;
    EXPECT_EQ(p.AttemptHitAt(c.swing, c.t), c.expected)
        << cricket::StrikeTypeName(c.swing) << " at " << c.t << ", width " << c.width;
  }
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
