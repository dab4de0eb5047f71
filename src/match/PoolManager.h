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
// timer and the turn cycle. Every step of the cycle is written here, once, and as written it
// plays a match on one device. A networked variant says only where a step runs (on the host, on
// the player's own device) and how the other device learns of it, through the hooks under
// "Where the steps run"; the local variant adds what a match on one device has of its own (its
// players, its re-match, its pause).
class PoolManager : public engine::NetworkBehaviour {
 public:
  static constexpr std::uint32_t TURN_COUNT_DIRTY_BIT = 1;
  // Layer of a ball in play.
  static constexpr int BALL_PLAY_LAYER = 8;
  // How long after both players are ready the break starts, on one device.
  static constexpr float START_DELAY = 0.5f;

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
  // Whether the match has begun (both players ready) or ended: nobody joins it any more.
  bool HasBegun() const { return gameStarted || IsGameConcluded(); }
  // Whether the cue ball lies on the bed, inside the playing area (not parked after a pocket).
  bool IsCueBallOnTable() const;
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
  // The turn starts on this device's screen: the cue ball back in play, the timer running and,
  // where the player's own controls are, ball in hand and the player's turn. Every device runs
  // it for every turn, once the table has been handed over (HandOver).
  void StartTurn(Participant& player, bool ballInHand, bool isBreak);
  // A headless autoplay run ends once the match has ended, with or without a winner, and every
  // message is out.
  void EndHeadlessAutoplayRun();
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

  // ---- Virtual operations (the local and networked matches override some) ----
  void OnCreate() override;
  void OnEnable() override {}
  // The rules' device makes the balls and racks them.
  void OnStart() override;
  void OnDisable() override {}
  virtual void OnPlayerReady();
  // A moment (StartDelay) after both players are ready: the rack sound, then the break, with
  // ball in hand behind the head string, for the breaker.
  virtual void StartGame();
  virtual void CreateBalls();
  virtual void TakeTurn(Participant& player, bool ballInHand, bool isBreak);
  virtual void OnTurnTaken(Participant& player, bool timeFoul);
  virtual void ShowMsg(const std::string& msg);
  virtual void PlayRackSound();
  virtual void PlayFoulSound();
  virtual void ConcludeGame(Participant* winner);
  virtual void PauseGame();
  virtual void UnpauseGame();

 protected:
  // ---- Where the steps run, and how the other device learns of them ----
  // On one device every step runs here and there is nobody else to tell.
  // Whether this device runs the rules: racks, judges each shot, hands the table over, decides.
  virtual bool RunsTheRules() const { return true; }
  // Whether `player` plays on this device: its ball in hand, cue and controls are here.
  virtual bool PlaysHere(const Participant& /*player*/) const { return true; }
  // A ball the rules' device has made, for the other devices to have too.
  virtual void Spawn(engine::SceneObject& /*ball*/) {}
  // The table goes to `player`, whose turn was recorded: it starts on every screen (StartTurn).
  virtual void HandOver(Participant& player, bool ballInHand, bool isBreak);
  // The turn's timer stops on every screen.
  virtual void StopTimerEverywhere() { StopTimer(); }
  // Who breaks, and how long after both are ready; first the screen that waited for them goes.
  virtual Participant* Breaker() const;
  virtual float StartDelay() const { return START_DELAY; }
  virtual void HideWaitingScreen() {}
  // Where the end of a headless run waits; none, and the run goes on.
  virtual engine::Component* EndOfRunHolder() { return this; }
  // The end of a headless run, in three steps around its log: the table at rest on this device,
  // the result written, and the moment this device may leave.
  virtual engine::Sequence TableAtRestCo() { co_return; }
  virtual void LogResult() const;
  virtual engine::Sequence FreeToLeaveCo() { co_return; }

  engine::Sequence StartGameCo(float delay);
  engine::Sequence ProcessTurnCo(bool timeFoul);
  engine::Sequence WaitForBallsCo(float checkInterval);
  engine::Sequence TimerCo(engine::Ref<Participant> player);
  static engine::Sequence QuitAfterMessagesCo(engine::Ref<PoolManager> match);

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
  // Set once both players are ready: a second readiness report must not rack a second game.
  bool gameStarted = false;
  bool quitting = false;
  mutable std::vector<engine::Ref<Ball>> balls;
  mutable bool ballsBuilt = false;
};
