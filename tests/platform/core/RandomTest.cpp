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
