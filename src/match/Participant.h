#pragma once

#include "match/BallType.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"
#include "platform/net/NetworkBehaviour.h"

#include <string>
#include <vector>

class PlayerPanel;

// A player of a match as the match controller knows it: identity, group, time per shot, panel,
// and the operations the match calls on a player. The players sit above the match, so
// the match owns this and `Player` implements it; every participant of a match is a `Player`.
class Participant : public engine::NetworkBehaviour {
 public:
  // ---- What the match asks of a player ----
  virtual void HandleNameChange(const std::string& name) = 0;
  virtual void HandleAvatarUpdate(const std::string& avatarId) = 0;
  virtual void TakeBallInHand(bool behindHeadString) = 0;
  virtual void EndBallInHand() = 0;
  virtual engine::Sequence BallInHandCo(bool behindHeadString) = 0;
  virtual void ReportReady() = 0;
  virtual void TakeTurn() = 0;
  virtual void EndTurn(bool timeFoul) = 0;
  virtual void ReportTurnEnd(bool timeFoul) = 0;
  virtual void SetCueBallPosition(const engine::Vec3& position) = 0;
  virtual void DimUI() = 0;
  virtual void UnDimUI() = 0;
  virtual void ResetTimer() = 0;
  virtual void UpdateBallImages(std::vector<int> ballNumbers) = 0;
  virtual void StopTimerSound() = 0;

  // ---- What the controller reads and sets ----
  virtual const std::string& playerId() const = 0;
  virtual const std::string& playerName() const = 0;
  virtual BallType ballType() const = 0;
  virtual void NetworkplayerId(const std::string& value) = 0;
  virtual void NetworkballType(BallType value) = 0;
  virtual bool IsReady() const = 0;
  // The player's panel on the match display; none until the player has joined.
  virtual PlayerPanel* ui() const = 0;
  // The player's cue's time per shot, in seconds; 0 without a cue.
  virtual float MaxTimePerMove() const = 0;
  // The computer plays without the shot controls.
  virtual bool IsComputer() const { return false; }
};
