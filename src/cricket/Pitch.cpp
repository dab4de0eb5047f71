#include "cricket/Pitch.h"

#include <algorithm>

#include "cricket/GameManager1.h"
#include "platform/core/Scene.h"

namespace cricket {

namespace {
// A delivery is no component, so the end of its ball runs on the engine's own runner.
engine::Sequence EndBowlSoon() {
  co_await engine::Seconds(Pitch::kBallSeconds);
  GameManager1::EndBowl();
}
}  // namespace

void Pitch::Execute(Ball1& ball) {
  BallForce::Execute(ball);
  endBowlSoon_ = engine::StartSequence(EndBowlSoon());
  pitchStartTime = static_cast<float>(engine::Time::time);
}

void Pitch::CancelEndOfBall() {
  if (endBowlSoon_) engine::StopSequence(endBowlSoon_);
}

HitType Pitch::AttemptHit(StrikeType strike) const {
  return AttemptHitAt(strike, static_cast<float>(engine::Time::time) - pitchStartTime);
}

HitType Pitch::AttemptHitAt(StrikeType strike, float t) const {
  for (const StrikeTime& window : strikeTimes) {
    const bool sideMatches =
        window.onInputType == strike || window.onInputType == StrikeType::Either;
    if (sideMatches && WindowFor(window, strike).Contains(t)) return window.hitType;
  }
  return HitType::NONE;
}

// All of a swing's windows stretch about one point, so they stay side by side in their order and
// a good hit's windows change width by the same factor as the rest.
FloatRange Pitch::WindowFor(const StrikeTime& window, StrikeType strike) const {
  if (goodHitWidth == 1.0f) return window.time;
  float first = 0.0f, last = 0.0f;
  bool any = false;
  for (const StrikeTime& w : strikeTimes) {
    if (w.onInputType != strike && w.onInputType != StrikeType::Either) continue;
    if (IsOut(w.hitType) || RunsOf(w.hitType) <= 0) continue;
    const float lo = std::min(w.time.min, w.time.max), hi = std::max(w.time.min, w.time.max);
    first = any ? std::min(first, lo) : lo;
    last = any ? std::max(last, hi) : hi;
    any = true;
  }
  if (!any) return window.time;
  const float middle = (first + last) / 2.0f;
  return {middle + (window.time.min - middle) * goodHitWidth,
          middle + (window.time.max - middle) * goodHitWidth};
}

}  // namespace cricket
