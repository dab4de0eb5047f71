/*
 * Checks small helpers for ranges, lists, components and colours by calling them directly, without
 * a running world. Random picks are seeded first so that a run can be repeated.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "platform/core/Toolkit.h"

using namespace engine;

namespace {

TEST(Toolkit, RangesWithApproximateEnds) {
  struct Case {
    float v, a, b;
    bool inside;
  };
  const float tiny = std::numeric_limits<float>::denorm_min();
  // The ends may come in either order, as the third row shows with 1 before 0.
  const Case cases[] = {
      {0.5f, 0.0f, 1.0f, true},    {1.0f, 0.0f, 1.0f, true},
      {0.0f, 1.0f, 0.0f, true},    {1.0000001f, 0.0f, 1.0f, true},  // within a millionth of the end
      {1.001f, 0.0f, 1.0f, false}, {-0.1f, 0.0f, 1.0f, false},
      {tiny, 0.0f, 0.0f, true},  // near zero, a few of the smallest floats
      {1e-30f, 0.0f, 0.0f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(InRangeInclusive(c.v, c.a, c.b), c.inside) << c.v;
  // The tolerance grows with the values: a millionth of 1000 is 0.001, which covers a gap of
  // 0.0005 but not one of 0.01.
  EXPECT_TRUE(Approximately(1000.0f, 1000.0005f));
  EXPECT_FALSE(Approximately(1000.0f, 1000.01f));
}

TEST(Toolkit, ListsAndComponents) {
  EXPECT_EQ(Without(std::vector<int>{1, 2, 3, 2, 4}, {2, 4}), (std::vector<int>{1, 3}));
  // The result is a pointer, so an empty list can answer with null; callers have to test it before
  // reading through it.
  EXPECT_EQ(RandomElement(std::vector<int>{}), nullptr);
  Random::Seed(3);
  std::set<int> seen;
  const std::vector<int> list = {7, 8, 9};
  for (int i = 0; i < 60; ++i) seen.insert(*RandomElement(list));
  EXPECT_EQ(seen, (std::set<int>{7, 8, 9}));

  SceneObject o("thing");
  struct Part : Component {};
  Part& first = GetOrAddComponent<Part>(o);
  EXPECT_EQ(&GetOrAddComponent<Part>(o), &first);
  EXPECT_EQ(o.GetComponents<Part>().size(), 1u);
}

TEST(Toolkit, ADesaturatedColourIsItsOwnGrey) {
  const Color grey = Desaturated(Color(1.0f, 0.0f, 0.0f, 0.5f));
  EXPECT_FLOAT_EQ(grey.r, grey.g);
  EXPECT_FLOAT_EQ(grey.g, grey.b);
  // Pure red keeps only the red weight, 0.299 × 1, and alpha passes through unchanged.
  EXPECT_NEAR(grey.r, 0.299f, 1e-5f);
  EXPECT_EQ(grey.a, 0.5f);
}

}  // namespace
