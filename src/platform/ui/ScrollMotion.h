#pragma once

namespace engine {

/// How a scroll view treats content pulled past its ends.
enum class ScrollMovement { Unrestricted, Elastic, Clamped };

/// The motion of a scroll view's content along one axis: the rubber band while a finger pulls
/// it past an end, the glide after release (inertia with deceleration) and the spring back
/// into range. Positions are the content's anchored position on that axis.
class ScrollMotion {
 public:
  ScrollMovement movement = ScrollMovement::Elastic;
  float elasticity = 0.1f;  ///< seconds the spring takes to bring the content back
  bool inertia = true;
  float decelerationRate = 0.135f;  ///< fraction of the speed kept after one second
  float velocity = 0.0f;

  /// How far the content must move to have no gap at either end of the view. Content shorter
  /// than the view is treated as the view's length, anchored at its pivot side.
  static float Offset(float contentMin, float contentSize, float viewMin, float viewSize,
                      float contentPivot);
  /// The resisted distance shown when the finger has pulled `overStretch` past an end.
  static float RubberDelta(float overStretch, float viewSize);
  /// A critically damped spring towards `target` over about `smoothTime`; returns the new value
  /// and updates `speed`.
  static float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt);

  /// Where a drag puts the content: `wanted` is the finger's position for it, `offset` the
  /// correction that would bring `wanted` in range.
  float Dragged(float wanted, float offset, float viewSize) const;
  /// One frame with no finger on the view; returns the new position.
  float Release(float position, float offset, float dt);
  /// While dragging, the speed follows the content so a release keeps the finger's pace.
  void Track(float previous, float current, float dt);
  bool Moving(float offset) const { return velocity != 0.0f || offset != 0.0f; }
};

}  // namespace engine
