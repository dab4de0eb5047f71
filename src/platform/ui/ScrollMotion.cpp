#include "platform/ui/ScrollMotion.h"

#include <algorithm>
#include <cmath>

namespace engine {

float ScrollMotion::Offset(float contentMin, float contentSize, float viewMin, float viewSize,
                           float contentPivot) {
  if (contentSize < viewSize) {
    contentMin -= (viewSize - contentSize) * contentPivot;
    contentSize = viewSize;
  }
  float contentMax = contentMin + contentSize;
  float viewMax = viewMin + viewSize;
  // A small tolerance keeps float noise from waking the spring every frame.
  constexpr float kEpsilon = 1e-4f;
  if (contentMin > viewMin + kEpsilon) return viewMin - contentMin;
  if (contentMax < viewMax - kEpsilon) return viewMax - contentMax;
  return 0.0f;
}

float ScrollMotion::RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  float resisted = (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize;
  return overStretch < 0.0f ? -resisted : resisted;
}

float ScrollMotion::SmoothDamp(float current, float target, float& speed, float smoothTime,
                               float dt) {
  if (dt <= 0.0f) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // Never overshoot the target: the spring arrives and stops.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    speed = 0.0f;
  }
  return result;
}

float ScrollMotion::Dragged(float wanted, float offset, float viewSize) const {
  switch (movement) {
    case ScrollMovement::Unrestricted:
      return wanted;
    case ScrollMovement::Clamped:
      return wanted + offset;
    case ScrollMovement::Elastic:
      if (offset == 0.0f) return wanted;
      // Show the in-range position plus a resisted share of how far past the end the finger is.
      return wanted + offset - RubberDelta(offset, viewSize);
  }
  return wanted;
}

float ScrollMotion::Release(float position, float offset, float dt) {
  if (dt <= 0.0f) return position;
  constexpr float kStopSpeed = 1.0f;  // units per second below which the content is at rest
  if (movement == ScrollMovement::Elastic && offset != 0.0f) {
    float result = SmoothDamp(position, position + offset, velocity, elasticity, dt);
    // Once the spring has all but stopped, the last hair of distance is closed at once so the
    // content rests exactly at its end.
    if (std::abs(velocity) < kStopSpeed) {
      velocity = 0.0f;
      result = position + offset;
    }
    return result;
  }
  if (movement == ScrollMovement::Clamped && offset != 0.0f) {
    velocity = 0.0f;
    return position + offset;
  }
  if (!inertia) {
    velocity = 0.0f;
    return position;
  }
  velocity *= std::pow(decelerationRate, dt);
  if (std::abs(velocity) < kStopSpeed) velocity = 0.0f;
  return position + velocity * dt;
}

void ScrollMotion::Track(float previous, float current, float dt) {
  if (!inertia || dt <= 0.0f) {
    velocity = 0.0f;
    return;
  }
  float dragSpeed = (current - previous) / dt;
  velocity += (dragSpeed - velocity) * std::min(1.0f, dt * 10.0f);
}

}  // namespace engine
