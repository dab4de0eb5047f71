#pragma once

#include "players/Player.h"

// The computer opponent. Its turn is a sequence instead of a finger (ComputerTurn). It shoots with
// the human's selected cue, under the same timer and the same rules.
//
// Its skill is the two sweep speeds and the pocket detectors of the table scene: objects tagged
// "AIPocketDetector" standing in the pockets' mouths.
class Player_AI : public Player {
 public:
  static inline const std::string POCKET_DETECTOR_TAG = "AIPocketDetector";
  static inline const std::string BOT_NAME = "BOT";

  // Its turns are the computer's (Player::TakeTurn plays them, at the template's sweep speeds).
  bool IsComputer() const override { return true; }

  bool ShouldFindTarget() const { return computer.ShouldFindTarget(); }
  float CueRotationSpeed() const { return computer.CueRotationSpeed(); }
  bool IsTakingTurn() const { return turnCo.IsRunning(); }

  // ---- Overridden virtual operations, in the order Player declares them ----
  void OnCreate() override;
  void OnStart() override;
  void EndBallInHand() override;
  engine::Sequence BallInHandCo(bool behindHeadString) override;

  // Whether the search would aim at `ball`: with no group yet, the group that has been
  // pocketed more so far (every allowed ball when even); otherwise a ball the rules allow.
  bool IsCandidate(const Ball& ball) const;

  // What the panel shows: the name, and beside it the level ("BOT · PRO").
  static std::string PanelName(const std::string& name, AiLevel level);
};
