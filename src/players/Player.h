#pragma once

#include "match/BallType.h"
#include "match/Participant.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "players/ComputerTurn.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}
class Ball;
class CueController;
class InputManager;
class PlayerAvatar;
class PlayerDisplay;
class PlayerPanel;
class PoolManager;

// One participant of a match: identity, group, cue, panel, and the turn operations the match
// controller calls. Also the ball-in-hand placement: dragging the cue ball with a finger within
// the legal area and never onto another ball. A turn is played here, once, for every kind of
// player: a human's by the finger, the computer's (IsComputer) by ComputerTurn.
class Player : public Participant {
 public:
  static constexpr std::uint32_t PLAYER_ID_DIRTY_BIT = 1;
  static constexpr std::uint32_t PLAYER_NAME_DIRTY_BIT = 2;
  static constexpr std::uint32_t PLAYER_AVATAR_ID_DIRTY_BIT = 4;
  static constexpr std::uint32_t BALL_TYPE_DIRTY_BIT = 8;

  // Declares the synchronised identity and group, in their order (a match on one device sends
  // nothing).
  Player();

  // Set in the player's template.
  engine::Template cuePrefab;
  float collisionCheckOffset = 0.15f;
  // Set in the template of a player the computer plays: its sweep speeds in degrees per second,
  // normally and while the line is on a ball it may pot.
  float cueRotationSpeedNormal = 1.0f;
  float cueRotationSpeedAccuracy = 1.0f;

  // The player behind one of the match's participants (every participant is a player); none for
  // none.
  static Player* Of(Participant* participant) { return dynamic_cast<Player*>(participant); }
  static Player& Of(Participant& participant) { return dynamic_cast<Player&>(participant); }

  const std::string& playerId() const override { return playerId_; }
  const std::string& playerName() const override { return playerName_; }
  const std::string& playerAvatarId() const { return playerAvatarId_; }
  BallType ballType() const override { return ballType_; }
  BallType AssignedBalls() const { return ballType_; }
  PlayerPanel* ui() const override { return ui_.get(); }
  ::CueController* CueController() const { return cueController_.get(); }
  float MaxTimePerMove() const override;
  void SetCueController(::CueController* controller);
  engine::SceneObject* cue() const { return cue_.get(); }
  bool HasBallInHand() const { return hasBallInHand; }
  void SetHasBallInHand(bool value) { hasBallInHand = value; }
  bool IsReady() const override { return isReady; }

  // The synchronised setters: the only way these fields are written.
  void NetworkplayerId(const std::string& value) override {
    SetSyncVar(value, playerId_, PLAYER_ID_DIRTY_BIT);
  }
  void NetworkplayerName(const std::string& value) {
    SetSyncVar(value, playerName_, PLAYER_NAME_DIRTY_BIT);
  }
  void NetworkplayerAvatarId(const std::string& value) {
    SetSyncVar(value, playerAvatarId_, PLAYER_AVATAR_ID_DIRTY_BIT);
  }
  void NetworkballType(BallType value) override {
    SetSyncVar(value, ballType_, BALL_TYPE_DIRTY_BIT);
  }

  // ---- Virtual operations: the engine's handlers, then Participant's ----
  void OnCreate() override;
  void OnStart() override;
  void HandleNameChange(const std::string& name) override;
  void HandleAvatarUpdate(const std::string& avatarId) override;
  void TakeBallInHand(bool behindHeadString) override;
  void EndBallInHand() override;
  engine::Sequence BallInHandCo(bool behindHeadString) override;
  void ReportReady() override;
  void TakeTurn() override;
  void EndTurn(bool timeFoul) override;
  void ReportTurnEnd(bool timeFoul) override;
  void SetCueBallPosition(const engine::Vec3& position) override;
  void DimUI() override;
  void UnDimUI() override;
  void ResetTimer() override;
  void UpdateBallImages(std::vector<int> ballNumbers) override;
  void StopTimerSound() override;

  // ---- Plain operations ----
  void OnNameChanged(const std::string& name) { HandleNameChange(name); }
  void OnAvatarUpdated(const std::string& avatarId) { HandleAvatarUpdate(avatarId); }
  void AssignBalls(BallType type);
  void SetTurnState();
  void SetWaitState();
  void PlaceCueBallAfterFoul(bool behindHeadString);
  // Whether ball in hand could have put the cue ball's centre at `point`: a finite point within
  // the area (behind the head string on the break), off every pocket's opening and the other
  // balls.
  bool CanPlaceCueBallAt(const engine::Vec3& point, bool behindHeadString) const;

 protected:
  // The start both kinds of player on this device share: joining the match controller and
  // taking the panel of this player's id.
  void JoinMatch();
  // The panel shows this player's name and the given avatar.
  void ShowOnPanel(std::shared_ptr<engine::Sprite> avatar);
  // The cue from `cuePrefab`, owned by this player, with the profile's selected cue.
  void CreateCue();
  // The computer plays this turn with the player's cue, at the player's sweep speeds: the input
  // is locked and the controls are off until it has shot. Nothing without a match controller.
  void PlayComputerTurn();
  // The computer's turn under way, if any, ends.
  void StopComputerTurn();
  // Where a drag of the held cue ball may take it: the touch point itself when the area
  // holds it, otherwise the area's nearest point. The areas are rectangles whose corners lie
  // in the corner pockets' jaws, and whose long edges run across the side pockets' mouths, so
  // the point is then kept off every pocket's opening.
  static engine::Vec3 ClampToArea(const engine::Vec3& point, const engine::Bounds& area,
                                  float ballRadius);
  // A ball whose centre is at `point` touches no pocket's opening once it stands at least the
  // pocket's radius and its own from the pocket's centre: nearer, it goes straight back from
  // that centre to this distance.
  static engine::Vec3 KeepOffPockets(engine::Vec3 point, float ballRadius);
  // The touch as a world point at the cue ball's height, seen through the main camera.
  engine::Vec3 TouchPointOnTable() const;
  // The picture of a catalogue avatar.
  static std::shared_ptr<engine::Sprite> AvatarSprite(const PlayerAvatar& avatar);

  engine::Ref<PlayerPanel> ui_;
  engine::Ref<PoolManager> poolManager;
  engine::Ref<InputManager> inputManager;
  engine::Ref<PlayerDisplay> gameUI;
  engine::Ref<engine::SceneObject> cue_;
  engine::Ref<engine::SceneObject> cueBall;
  engine::Ref<::CueController> cueController_;
  ComputerTurn computer{*this};
  engine::SequenceHandle turnCo;

 private:
  std::string playerId_;
  std::string playerName_;
  std::string playerAvatarId_;
  BallType ballType_ = BallType::UNKNOWN;
  bool hasBallInHand = false;
  bool isReady = false;
};
