/*
 * Checks that a seed fixes the draws, that ranges keep to their ends, and that the main and aside
 * streams do not disturb each other. The generator is static state, so a test seeds it again
 * before each run it compares.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"

using engine::Random;

TEST(Random, SameSeedSameDrawsAndRangesHold) {
  Random::Seed(42);
  std::vector<float> a;
  for (int i = 0; i < 100; ++i) a.push_back(Random::Value());
  Random::Seed(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Value(), a[static_cast<size_t>(i)]);
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 10000; ++i) {
    // The int range leaves out its upper end, so this gives 0, 1, 2 or 3, while the float range
    // below may return 3.0 itself.
    int v = Random::Range(0, 4);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 4);
    sawMin |= v == 0;
    sawMax |= v == 3;
    float f = Random::Range(-2.0f, 3.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 3.0f);
  }
  EXPECT_TRUE(sawMin && sawMax);
  EXPECT_EQ(Random::Range(5, 5), 5);
}

// What is drawn outside a match (a first profile's name) must not change the match's draws.
TEST(Random, DrawsAsideLeaveTheMatchStreamWhereItWas) {
  Random::Seed(11);
  std::vector<std::uint64_t> plain;
  for (int i = 0; i < 20; ++i) plain.push_back(Random::Next());

  Random::Seed(11);
  std::vector<int> aside;
  // Had these five draws come from the main stream, the twenty below would start at its sixth
  // value.
  for (int i = 0; i < 5; ++i) aside.push_back(Random::Aside::Range(0, 10000001));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Next(), plain[static_cast<size_t>(i)]) << i;

  Random::Seed(11);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Random::Aside::Range(0, 10000001), aside[static_cast<size_t>(i)])
        << "the aside stream replays from the seed too";
  EXPECT_NE(aside[0], static_cast<int>(plain[0] % 10000001)) << "the two streams differ";
}
