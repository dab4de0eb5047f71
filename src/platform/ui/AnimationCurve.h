#pragma once
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   ///< slope arriving at this key
  float outTangent = 0.0f;  ///< slope leaving it
};

/// A value over time through keyframes: cubic Hermite between keys, held flat before the first
/// and after the last. A stepped curve jumps at each key instead (used for on/off properties).
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys, bool stepped = false);

  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// Starts and ends at rest, fastest in the middle.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  /// Keys joined by straight lines.
  static AnimationCurve Polyline(const std::vector<Keyframe>& points);
  /// Holds each key's value until the next key.
  static AnimationCurve Steps(const std::vector<Keyframe>& points);

  void AddKey(const Keyframe& key);
  float Evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool stepped() const { return stepped_; }
  /// Time of the last key (0 for an empty curve).
  float EndTime() const;

 private:
  std::vector<Keyframe> keys_;
  bool stepped_ = false;
};

}  // namespace engine
