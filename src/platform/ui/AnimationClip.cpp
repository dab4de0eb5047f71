/*
 * Builds clips by chained calls and works out their length and event order. The builders append as
 * given, so curves and events need not arrive in time order.
 */
#include "platform/ui/AnimationClip.h"

#include <algorithm>

namespace engine {

AnimationClip& AnimationClip::Curve(std::string path, AnimProperty property, AnimationCurve curve) {
  curves.push_back({std::move(path), property, std::move(curve)});
  return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string functionName) {
  events.push_back({time, std::move(functionName)});
  return *this;
}

AnimationClip& AnimationClip::Length(float seconds) {
  length_ = seconds;
  return *this;
}

float AnimationClip::length() const {
  // Negative means no length was set; a last key at 0.5 and an event at 0.8 then give 0.8.
  if (length_ >= 0.0f) return length_;
  float end = 0.0f;
  for (const ClipCurve& c : curves) end = std::max(end, c.curve.EndTime());
  for (const AnimationEvent& e : events) end = std::max(end, e.time);
  return end;
}

std::vector<AnimationEvent> AnimationClip::SortedEvents() const {
  std::vector<AnimationEvent> sorted = events;
  // Stable, so events with equal times fire in the order they were added.
  std::stable_sort(
      sorted.begin(), sorted.end(),
      [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return sorted;
}

}  // namespace engine
