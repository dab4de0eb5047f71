/*
 * Keeps keys sorted by time and computes the value between the two that surround a given moment.
 * The factories only prepare keys and tangents; keys enter through AddKey, whose sorted insert is
 * what Evaluate's binary search relies on.
 */
#include "platform/ui/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, bool stepped) : stepped_(stepped) {
  for (const Keyframe& key : keys) AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  return Polyline({{t0, v0}, {t1, v1}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Polyline(const std::vector<Keyframe>& points) {
  // Sorted before the slopes are taken, because each slope belongs to neighbours in time.
  std::vector<Keyframe> keys = points;
  std::sort(keys.begin(), keys.end(),
            [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    float span = keys[i + 1].time - keys[i].time;
    // Equal tangents at both ends make the cubic a straight line: (0, 0) to (2, 4) gives 2. Keys
    // at the same time get 0 instead of a division by zero.
    float slope = span > 0.0f ? (keys[i + 1].value - keys[i].value) / span : 0.0f;
    keys[i].outTangent = slope;
    keys[i + 1].inTangent = slope;
  }
  return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::Steps(const std::vector<Keyframe>& points) {
  return AnimationCurve(points, true);
}

void AnimationCurve::AddKey(const Keyframe& key) {
  // A key goes after those with the same time.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(at, key);
}

float AnimationCurve::EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The checks above leave a time strictly inside the keys, so `next` is neither the first key nor
  // the end.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  if (stepped_) return a.value;
  float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  float s = (time - a.time) / span;
  float s2 = s * s;
  float s3 = s2 * s;
  // Hermite weights; tangents are multiplied by the span because `s` runs from 0 to 1. Easing from
  // 0 to 10, s = 0.25 gives h01 = 0.15625 and a value of 1.5625.
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
