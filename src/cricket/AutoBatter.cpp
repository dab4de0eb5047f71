/*
 * Plays the batter's part in an autoplay run by planning a swing when the ball is released and
 * making it later. The windows of both sides are compared, a side is picked, and the start is
 * worked back from the window's middle by the time the animation needs to reach the ball. The plan
 * waits in swingAt_, negative while no swing is due, until game time reaches it and GameManager1
 * is told to swing.
 */
#include "cricket/AutoBatter.h"

#include "cricket/GameManager1.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteAnimator.h"

namespace cricket {

namespace {

// Seconds from the tap to the frame where the bat meets the ball.
float ContactDelay(const GameManager1& gm, const std::string& clip) {
  if (!gm.batter) return 0.0f;
  for (const auto& a : gm.batter->animations)
    if (a.name == clip && a.framesPerSecond > 0)
      for (const auto& e : a.events)
        if (e.message == "HitNow") return float(e.frame) / a.framesPerSecond;
  // Without such a clip or event the swing is timed as if contact came at once.
  return 0.0f;
}

// The middle of the richest window this swing can reach, and which side has it.
bool BestWindow(const Pitch& pitch, StrikeType side, float& middle, int& runs) {
  // An out also scores -1 and the test below is strict, so a window that gets the batter out is
  // not picked; of equal windows the first one stays.
  runs = -1;
  for (const StrikeTime& w : pitch.strikeTimes) {
    if (w.onInputType != side && w.onInputType != StrikeType::Either) continue;
    const int r = IsOut(w.hitType) ? -1 : RunsOf(w.hitType);
    if (r > runs) {
      runs = r;
      const FloatRange window = pitch.WindowFor(w, side);
      middle = (window.min + window.max) / 2.0f;
    }
  }
  return runs >= 0;
}

}  // namespace

void AutoBatter::OnStart() {
  if (!engine::LaunchOptions::Current().autoplay) {
    SetEnabled(false);
    return;
  }
  spread_ = engine::Random::Range(steadiest, wildest);
}

void AutoBatter::OnUpdate() {
  GameManager1* gm = GameManager1::single;
  if (!gm || !gm->currentPitch) return;
  const Pitch& pitch = *gm->currentPitch;
  if (gm->released && pitch.pitchStartTime != lastRelease_ && !gm->swung && !gm->bowlIsOver) {
    lastRelease_ = pitch.pitchStartTime;
    float leftMiddle = 0, rightMiddle = 0;
    int leftRuns = -1, rightRuns = -1;
    BestWindow(pitch, StrikeType::Left, leftMiddle, leftRuns);
    BestWindow(pitch, StrikeType::Right, rightMiddle, rightRuns);
    bool left = leftRuns >= rightRuns;
    if (engine::Random::Value() > readsLine) left = !left;
    swingLeft_ = left;
    const float middle = left ? leftMiddle : rightMiddle;
    // Three draws make a bell-shaped error around the aim.
    const float error =
        (engine::Random::Value() + engine::Random::Value() + engine::Random::Value() - 1.5f) *
        spread_ / 1.5f;
    const float delay = ContactDelay(*gm, left ? gm->swingLeftAnimation : gm->swingRightAnimation);
    // A release at 10 s, a middle of 0.6, an error of 0.1 and a delay of 0.25 start the swing at
    // 10.45 s.
    swingAt_ = pitch.pitchStartTime + middle + error - delay;
  }
  if (swingAt_ >= 0.0 && engine::Time::time >= swingAt_) {
    swingAt_ = -1.0;
    if (swingLeft_)
      gm->SwingLeft();
    else
      gm->SwingRight();
  }
}

}  // namespace cricket
