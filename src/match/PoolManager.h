#pragma once

#include "match/BallType.h"
#include "match/CheckMove.h"
#include "match/MoveType.h"
#include "match/Turn.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/net/NetworkBehaviour.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class SpriteRenderer;
}  // namespace engine
class Ball;
class MatchDisplay;
class ObjectFollower;
class Participant;
class PointGroup;
class Table;

// The controller of one game of 8-ball: it owns the two players, the turn records, the shot
// timer and the turn cycle. The variants for one device and for a networked match fill the
// steps that differ between the modes.
class PoolManager : public engine::NetworkBehaviour {
 public:
  static constexpr std::uint32_t TURN_COUNT_DIRTY_BIT = 1;

  // True while the networked match is an online one, false for a LAN match; the networked
  // controller reads it as PoolManager_Net::isOnline. It lives in the base because the scene
  // navigation that sets it before the networked match scene loads sits below the networked game.
  static inline bool isOnline = false;

  // Declares the synchronised turn counter (a match on one device sends nothing).
  PoolManager();

  // Set in the scene.
  engine::Ref<Table> table;
  engine::Template cueBallPrefab;
  std::vector<engine::Template> ballPrefabs;
  engine::Ref<PointGroup> ballCollectorPoints;
  engine::Ref<MatchDisplay> gameUI;
  engine::Template cueBallIndicatorPrefab;
  engine::Template ballInHandIndicatorPrefab;
  std::shared_ptr<engine::AudioClip> rackSound;
  std::shared_ptr<engine::AudioClip> foulSound;

  // ---- Read-only state ----
  Table* PoolTable() const { return table.get(); }
  Ball* CueBall() const;
  const std::vector<engine::Ref<Ball>>& Balls() const;
  Turn* CurrentTurn() const;
  Participant* CurrentPlayer() const;
  Participant* WaitingPlayer() const;
  std::vector<int> PocketedBalls() const;
  std::vector<engine::Transform*> BallCollectorNodes() const;
  int TurnCount() const { return turnCount; }
  bool IsBreakDone() const { return turnCount > 1; }
  bool IsGamePaused() const { return isGamePaused; }
  void SetIsGamePaused(bool paused) { isGamePaused = paused; }
  bool IsGameConcluded() const { return isGameConcluded; }
  void SetIsGameConcluded(bool concluded) { isGameConcluded = concluded; }
  const std::vector<engine::Ref<Participant>>& Players() const { return players; }
  const std::vector<std::unique_ptr<Turn>>& Turns() const { return turns; }

  // ---- Plain operations ----
  Ball* GetBall(int ballNumber) const;
  Ball* GetRandomBall(BallType type) const;
  Ball* GetRandomBall() const;
  std::vector<Ball*> RandomizeBalls(const std::vector<Ball*>& balls,
                                    const std::vector<Ball*>& except = {}) const;
  void RackBalls();
  static bool DoBallsOverlap(const engine::Vec3& ball1Pos, float ball1Radius,
                             const engine::Vec3& ball2Pos, float ball2Radius, float offset);
  bool BallOverlapsOtherBalls(const Ball& ball, const engine::Vec3& ballPos, float offset) const;
  std::vector<Ball*> GetBallsOfType(const std::vector<int>& ballNumbers, BallType type) const;
  bool IsBallAllowed(const Participant& player, const Ball& ball) const;
  bool IsBallPocketed(const Ball& ball) const;
  std::vector<int> GetRemainingBalls(const Participant& player) const;
  void UpdateRemainingBalls();
  MoveType CheckMove(const Turn& turn);
  bool HaveBallsStopped(const std::vector<Ball*>& list) const;
  void CreateUtils();
  void ProcessTurn(bool timeFoul);
  void ContinueTurn();
  void SwapTurns(bool ballInHand);
  void OnFoul(const std::string& reason);
  void ShowMsgLocal(const std::string& msg);
  void StartTimer(Participant& player);
  void StopTimer();
  void AddPlayer(Participant& player);
  Participant* GetLocalPlayer() const;
  Participant* GetOtherPlayer(const Participant& currentPlayer) const;
  void EnableCueBallIndicator();
  void DisableCueBallIndicator();
  void EnableBallInHandIndicator();
  void DisableBallInHandIndicator();
  bool IsCueBallSelected(const engine::Vec3& touchPoint) const;
  // A digest of where every ball is, to the last bit (16 hex digits): two runs that played the
  // same match end with the same digest.
  std::string BallPositionsHash() const;

  // ---- Virtual operations (the local and networked matches override them) ----
  void OnCreate() override;
  void OnEnable() override {}
  void OnStart() override {}
  void OnDisable() override {}
  virtual void OnPlayerReady() {}
  virtual void StartGame();
  virtual void CreateBalls() {}
  virtual void TakeTurn(Participant& player, bool ballInHand, bool isBreak);
  virtual void OnTurnTaken(Participant& player, bool timeFoul);
  virtual void ShowMsg(const std::string& msg);
  virtual void PlayRackSound();
  virtual void PlayFoulSound();
  virtual void ConcludeGame(Participant* winner);
  virtual void PauseGame();
  virtual void UnpauseGame();

 protected:
  engine::Sequence ProcessTurnCo(bool timeFoul);
  engine::Sequence WaitForBallsCo(float checkInterval);
  engine::Sequence TimerCo(engine::Ref<Participant> player);

  // The one way turnCount is written.
  void NetworkturnCount(int value) { SetSyncVar(value, turnCount, TURN_COUNT_DIRTY_BIT); }

  std::vector<engine::Ref<Participant>> players;
  std::vector<std::unique_ptr<Turn>> turns;
  // Why the match was lost, when the rules ended it on a loss; the result names it.
  std::string lossReason;
  engine::SequenceHandle timerCo;
  engine::Ref<engine::SceneObject> cueBallIndicator;
  engine::Ref<ObjectFollower> cueBallIndicatorFollower;
  engine::Ref<engine::SpriteRenderer> cueBallIndicatorRenderer;
  engine::Ref<engine::SceneObject> ballInHandIndicator;
  engine::Ref<ObjectFollower> ballInHandIndicatorFollower;

 private:
  class Rules;
  std::vector<int> RemainingBallsOfGroup(BallType group) const;
  // The --log-events line of a shot that has come to rest: "shot: NAME | potted N | clean".
  void LogShot(const Turn& turn) const;
  // As the display shows names in messages; unchanged without a display.
  std::string FormatName(const std::string& name) const;

  bool isGamePaused = false;
  int turnCount = 0;
  bool isGameConcluded = false;
  mutable std::vector<engine::Ref<Ball>> balls;
  mutable bool ballsBuilt = false;
};
