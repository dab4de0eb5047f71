#pragma once

#include "platform/core/Math.h"
#include "platform/core/Sequence.h"
#include "players/AiLevel.h"

class Ball;
class Player;
class PoolManager;

// How the computer plays a turn with a player's cue. A beginner waits a moment, sweeps the cue
// around the cue ball until the guide line's geometry says an object ball it may hit would run
// into a pocket, waits again, and strikes with a random power and no spin. A club player or a pro
// decides its shot on a copy of the table (ShotPlanner) while its cue turns, sweeps the cue to the
// chosen line and strikes it with the chosen strength and spin, give or take its arm's error.
// Every level breaks where the cue points. The computer opponent plays this way, and so does a
// networked player whose device the computer plays (autoplay).
class ComputerTurn {
 public:
  // How far the search looks along the cue, and along the object ball's line.
  static constexpr float CUE_CAST_DISTANCE = 100.0f;
  static constexpr float OBJECT_CAST_DISTANCE = 50.0f;

  explicit ComputerTurn(Player& player) : player(player) {}

  // Sweep speeds in degrees per second, normally and while the line is on a ball it may pot.
  float cueRotationSpeedNormal = 1.0f;
  float cueRotationSpeedAccuracy = 1.0f;

  bool ShouldFindTarget() const { return shouldFindTarget; }
  float CueRotationSpeed() const { return cueRotationSpeed; }
  // Ends a search under way (the turn ended).
  void Stop() { shouldFindTarget = false; }

  // In the window a decision takes at most this much of a frame; the rest waits for the next.
  static constexpr double DECISION_SLICE_SECONDS = 0.002;
  // How fast the cue turns to the line it chose (degrees per second), at the least.
  static constexpr float SWEEP_TO_LINE_SPEED = 90.0f;
  static constexpr float SWEEP_DONE_DEGREES = 0.1f;

  // One whole turn, ending with the shot and the player's EndTurn.
  engine::Sequence TurnCo(PoolManager& poolManager, bool isBreak);
  // Whether the search would aim at `ball`: with no group yet, the group that has been pocketed
  // more so far (every allowed ball when even); otherwise a ball the rules allow.
  bool IsCandidate(const PoolManager& poolManager, const Ball& ball) const;
  // With ball in hand above a beginner: puts the cue ball where the easiest pot is; false (and the
  // ball left where it was) when no ball has a clear line to a pocket.
  bool PlaceCueBall(PoolManager& poolManager);

 private:
  void TakeShot(float strength);
  engine::Sequence FindTargetCo(PoolManager& poolManager);
  engine::Sequence PlannedTurnCo(PoolManager& poolManager, AiLevel level);
  engine::Sequence SweepToCo(engine::Vec3 direction);

  Player& player;
  bool shouldFindTarget = false;
  float cueRotationSpeed = 1.0f;
};
