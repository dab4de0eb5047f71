#pragma once

#include "platform/core/Sequence.h"

class Ball;
class Player;
class PoolManager;

// How the computer plays a turn with a player's cue: it waits a moment, sweeps the cue around the
// cue ball until the guide line's geometry says an object ball it may hit would run into a pocket,
// waits again, and strikes with a random power and no spin; the break goes where the cue points.
// The computer opponent plays this way, and so does a networked player whose device the computer
// plays (autoplay).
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

  // One whole turn, ending with the shot and the player's EndTurn.
  engine::Sequence TurnCo(PoolManager& poolManager, bool isBreak);
  // Whether the search would aim at `ball`: with no group yet, the group that has been pocketed
  // more so far (every allowed ball when even); otherwise a ball the rules allow.
  bool IsCandidate(const PoolManager& poolManager, const Ball& ball) const;

 private:
  void TakeShot(float strength);
  engine::Sequence FindTargetCo(PoolManager& poolManager);

  Player& player;
  bool shouldFindTarget = false;
  float cueRotationSpeed = 1.0f;
};
