#pragma once

#include "players/Player.h"

// The computer opponent. Its turn is a sequence instead of a finger: it waits a moment, sweeps its
// cue around the cue ball until the guide line's geometry says an object ball it may hit would
// run into a pocket, waits again, and strikes with a random power and no spin. It shoots with the
// human's selected cue, under the same timer and the same rules.
//
// Its skill is the two sweep speeds and the pocket detectors of the table scene: objects tagged
// "AIPocketDetector" standing in the pockets' mouths.
class Player_AI : public Player {
 public:
  static inline const std::string POCKET_DETECTOR_TAG = "AIPocketDetector";
  static inline const std::string BOT_NAME = "BOT";

  bool IsComputer() const override { return true; }
  // How far the search looks along the cue, and along the object ball's line.
  static constexpr float CUE_CAST_DISTANCE = 100.0f;
  static constexpr float OBJECT_CAST_DISTANCE = 50.0f;

  // Set in the template: sweep speeds in degrees per second, normally and while the line is
  // on a ball it may pot.
  float cueRotationSpeedNormal = 1.0f;
  float cueRotationSpeedAccuracy = 1.0f;

  bool ShouldFindTarget() const { return shouldFindTarget; }
  float CueRotationSpeed() const { return cueRotationSpeed; }
  bool IsTakingTurn() const { return turnCo.IsRunning(); }

  // ---- Overridden virtual operations, in the order Player declares them ----
  void OnCreate() override;
  void OnStart() override;
  void EndBallInHand() override;
  engine::Sequence BallInHandCo(bool behindHeadString) override;
  void TakeTurn() override;
  void EndTurn(bool timeFoul) override;

  // Whether the search would aim at `ball`: with no group yet, the group that has been
  // pocketed more so far (every allowed ball when even); otherwise a ball the rules allow.
  bool IsCandidate(const Ball& ball) const;

 private:
  engine::Sequence TurnCo();
  void TakeShot(float strength);
  engine::Sequence FindTargetCo();

  engine::SequenceHandle turnCo;
  bool shouldFindTarget = false;
  float cueRotationSpeed = 1.0f;
};
