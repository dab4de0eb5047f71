/*
 * Checks keyed curves at times between, on and beyond their keys, then the clips that join such
 * curves with named events. No world has to run: curves are evaluated directly, and a clip is
 * asked for its length or for the events inside a time window.
 */
#include "platform/ui/AnimationClip.h"
#include "platform/ui/AnimationCurve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(AnimationCurve, EvaluatesBetweenAndHoldsOutsideItsKeys) {
  // The line climbs 10 per second from time 1, so 2.5 gives 10 + 1.5 * 10 = 25. Outside the keys
  // the nearest end value holds.
  AnimationCurve line = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 30.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(0.0f), 10.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(2.0f), 20.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(2.5f), 25.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(9.0f), 30.0f);

  AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // slow start
  EXPECT_GT(ease.Evaluate(0.9f), 0.9f);  // slow finish

  // A step takes its new value at the key's own time, not just after it.
  AnimationCurve steps = AnimationCurve::Steps({{0.0f, 1.0f}, {0.5f, 0.0f}});
  EXPECT_FLOAT_EQ(steps.Evaluate(0.49f), 1.0f);
  EXPECT_FLOAT_EQ(steps.Evaluate(0.5f), 0.0f);
}

TEST(AnimationCurve, KeysAddedOutOfOrderAreSorted) {
  AnimationCurve curve = AnimationCurve::Polyline({{1.0f, 1.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}});
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 0.5f);
  EXPECT_FLOAT_EQ(curve.EndTime(), 2.0f);
}

TEST(AnimationClip, LengthIsTheLastKeyOrEventUnlessSet) {
  AnimationClip clip("Show");
  clip.Curve("", AnimProperty::ColorAlpha, AnimationCurve::Linear(0, 0, 0.25f, 1));
  EXPECT_FLOAT_EQ(clip.length(), 0.25f);
  clip.Event(0.4f, "OnShown");
  EXPECT_FLOAT_EQ(clip.length(), 0.4f);
  clip.Length(1.0f);
  EXPECT_FLOAT_EQ(clip.length(), 1.0f);
}

// Without includeFrom a window leaves out its start and keeps its end, so the adjoining windows 0
// to 0.5 and 0.5 to 1 report B once. The flag lets the first window catch an event at time 0.
// Events come out by time, not in the order added.
TEST(AnimationClip, EventWindowsAreHalfOpenExceptAtTheStart) {
  AnimationClip clip("Hide");
  clip.Event(0.5f, "B").Event(0.0f, "A").Event(1.0f, "C");
  auto fired = [&](float from, float to, bool includeFrom) {
    std::vector<std::string> names;
    clip.EventsIn(from, to, includeFrom,
                  [&](const AnimationEvent& e) { names.push_back(e.functionName); });
    return names;
  };
  EXPECT_EQ(fired(0.0f, 0.5f, true), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(fired(0.0f, 0.5f, false), (std::vector<std::string>{"B"}));
  EXPECT_EQ(fired(0.5f, 1.0f, false), (std::vector<std::string>{"C"}));
  EXPECT_TRUE(fired(0.6f, 0.9f, false).empty());
}

}  // namespace
}  // namespace engine
