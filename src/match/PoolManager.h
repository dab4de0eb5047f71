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
class GameUI;
class ObjectFollower;
class Player;
class PointGroup;
class Table;

// The controller of one game of 8-ball: it owns the two players, the turn records, the shot
// timer and the turn cycle. The variants for one device and for a networked match fill the
// steps that differ between the modes.
class PoolManager : public engine::NetworkBehaviour {
 public:
  static constexpr std::uint32_t TURN_COUNT_DIRTY_BIT = 1;

  // Set in the scene.
  engine::Ref<Table> table;
  engine::Template cueBallPrefab;
  std::vector<engine::Template> ballPrefabs;
  engine::Ref<PointGroup> ballCollectorPoints;
  engine::Ref<GameUI> gameUI;
  engine::Template cueBallIndicatorPrefab;
  engine::Template ballInHandIndicatorPrefab;
  std::shared_ptr<engine::AudioClip> rackSound;
  std::shared_ptr<engine::AudioClip> foulSound;

  // ---- Read-only state ----
  Table* PoolTable() const { return table.get(); }
  Ball* CueBall() const;
  const std::vector<engine::Ref<Ball>>& Balls() const;
  Turn* CurrentTurn() const;
  Player* CurrentPlayer() const;
  Player* WaitingPlayer() const;
  std::vector<int> PocketedBalls() const;
  std::vector<engine::Transform*> BallCollectorNodes() const;
  int TurnCount() const { return turnCount; }
  bool IsBreakDone() const { return turnCount > 1; }
  bool IsGamePaused() const { return isGamePaused; }
  void SetIsGamePaused(bool paused) { isGamePaused = paused; }
  bool IsGameConcluded() const { return isGameConcluded; }
  void SetIsGameConcluded(bool concluded) { isGameConcluded = concluded; }
  const std::vector<engine::Ref<Player>>& Players() const { return players; }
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
  bool IsBallAllowed(const Player& player, const Ball& ball) const;
  bool IsBallPocketed(const Ball& ball) const;
  std::vector<int> GetRemainingBalls(const Player& player) const;
  void UpdateRemainingBalls();
  MoveType CheckMove(const Turn& turn);
  bool HaveBallsStopped(const std::vector<Ball*>& list) const;
  void CreateUtils();
  void ProcessTurn(bool timeFoul);
  void ContinueTurn();
  void SwapTurns(bool ballInHand);
  void OnFoul(const std::string& reason);
  void ShowMsgLocal(const std::string& msg);
  void StartTimer(Player& player);
  void StopTimer();
  void AddPlayer(Player& player);
  Player* GetLocalPlayer() const;
  Player* GetOtherPlayer(const Player& currentPlayer) const;
  void EnableCueBallIndicator();
  void DisableCueBallIndicator();
  void EnableBallInHandIndicator();
  void DisableBallInHandIndicator();
  bool IsCueBallSelected(const engine::Vec3& touchPoint) const;

  // ---- Virtual operations, in slot order ----
  void OnCreate() override;
  void OnEnable() override {}
  void OnStart() override {}
  void OnDisable() override {}
  virtual void OnPlayerReady() {}
  virtual void StartGame();
  virtual void CreateBalls() {}
  virtual void TakeTurn(Player& player, bool ballInHand, bool isBreak);
  virtual void OnTurnTaken(Player& player, bool timeFoul);
  virtual void ShowMsg(const std::string& msg);
  virtual void PlayRackSound();
  virtual void PlayFoulSound();
  virtual void ConcludeGame(Player* winner);
  virtual void PauseGame();
  virtual void UnpauseGame();

 protected:
  engine::Sequence ProcessTurnCo(bool timeFoul);
  engine::Sequence WaitForBallsCo(float checkInterval);
  engine::Sequence TimerCo(engine::Ref<Player> player);

  // The one way turnCount is written.
  void NetworkturnCount(int value) { SetSyncVar(value, turnCount, TURN_COUNT_DIRTY_BIT); }

  std::vector<engine::Ref<Player>> players;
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

  bool isGamePaused = false;
  int turnCount = 0;
  bool isGameConcluded = false;
  mutable std::vector<engine::Ref<Ball>> balls;
  mutable bool ballsBuilt = false;
};
