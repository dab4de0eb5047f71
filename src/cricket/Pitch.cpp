#include "cricket/Pitch.h"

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
    if (sideMatches && window.time.Contains(t)) return window.hitType;
  }
  return HitType::NONE;
}

}  // namespace cricket
