#pragma once
#include <vector>

#include "cricket/BallForce.h"
#include "cricket/StrikeTime.h"
#include "platform/core/Sequence.h"

namespace cricket {

/// A delivery: its flight, its strike windows and whether it hits the stumps.
class Pitch : public BallForce {
 public:
  std::vector<StrikeTime> strikeTimes;  ///< in priority order
  float pitchStartTime = 0.0f;          ///< game time of the last release
  bool hitsWicket = false;
  float hitsWicketAtTime = 1.0f;  ///< seconds from release to the stumps
  /// The chosen difficulty: a swing's windows are this many times as wide as authored, stretched
  /// about the middle of the runs this swing can score (1: as authored).
  float goodHitWidth = 1.0f;

  /// Bowls: the ball from `ballOrigin`, and the end of the ball three seconds from now.
  void Execute(Ball1& ball) override;
  /// What a swing whose bat meets the ball now produces: the first window for this swing (or
  /// for either) that holds the time since the release; NONE when none does.
  HitType AttemptHit(StrikeType strike) const;
  HitType AttemptHitAt(StrikeType strike, float secondsSinceRelease) const;
  /// The seconds since release in which `window` holds for a swing of `strike`, at the chosen
  /// width.
  FloatRange WindowFor(const StrikeTime& window, StrikeType strike) const;

  /// Ends the pending end of the ball (the scene is going away).
  void CancelEndOfBall();

  /// Every ball lasts this long from its release, whatever happens to it.
  static constexpr float kBallSeconds = 3.0f;

 private:
  engine::SequenceHandle endBowlSoon_;
};

}  // namespace cricket
