#pragma once

#include "match/PoolManager.h"

#include "network/PreGameUI.h"

#include <cstdint>
#include <string>

// The match controller of a match between two devices. One lives in the match scene of each
// device as a networked object; the host's runs the rules, the ball physics, the hand-over and
// the verdict, and every change the other screen must show goes out as a remote call that runs
// the base operation on every device.
//
// The host breaks: its own player is the first to join. A turn is handed over as the base
// TakeTurn (its toast, panels and counter go out at once), then, one frame later, the cue ball's
// authority goes to the incoming player's device and RpcTakeTurn starts the turn on every screen.
//
// What a device says is checked here: a turn's end and its shot are taken only from the player
// whose turn it is, once each per turn; ball in hand is held to where the placement rules could
// have put the ball.
class PlayerInfo;

class PoolManager_Net : public PoolManager {
 public:
  // Pays the prize up to what the balance has room for and, when that is less, says so on this
  // device; answers what it said ("" for a prize paid whole).
  std::string PayPrize(PlayerInfo& profile);
  // Layer of a ball in play.
  static constexpr int BALL_PLAY_LAYER = 8;

  // Found in the scene: the pre-game screen, also the result screen; none in a scene without one.
  engine::Ref<PreGameUI> preGameUI;
  // Coins for the winner of an online match, shown on the result panel.
  float prizePerWin = 50.0f;

  PoolManager_Net();
  ~PoolManager_Net() override;
  /// How many exist: the connection manager's look for one each frame is skipped where there is
  /// none (a local match, the menus).
  static int Instances();

  // ---- Overridden virtual operations, in the base's slot order ----
  void OnCreate() override;
  void OnStart() override;
  void OnPlayerReady() override;
  void StartGame() override;
  void CreateBalls() override;
  void TakeTurn(Participant& player, bool ballInHand, bool isBreak) override;
  /// Whether the cue ball lies on the bed, inside the playing area (not parked after a pocket).
  bool IsCueBallOnTable() const;
  void OnTurnTaken(Participant& player, bool timeFoul) override;
  void ShowMsg(const std::string& msg) override;
  void PlayRackSound() override;
  void PlayFoulSound() override;
  void ConcludeGame(Participant* winner) override;

  engine::Sequence StartGameCo(float delay);
  engine::Sequence TakeTurnCo(engine::Ref<Participant> player, bool ballInHand, bool isBreak);
  void ConcludeGameLocal(std::uint32_t winnerNetId);
  void ConcludeGameDrawLocal();
  // The relay was lost: the match ends here with no winner and no coins, and says so.
  void ConcludeGameServerLostLocal();
  // A headless autoplay run ends once the match has ended, with or without a winner ("winner:
  // none"), and every message is out.
  void EndHeadlessAutoplayRun();

  // ---- Remote calls ----
  void RpcHidePreGameUI();
  void RpcTakeTurn(std::uint32_t playerNetId, bool ballInHand, bool isBreak);
  void RpcStopTimer();
  void RpcShowMsg(std::string msg);
  void RpcPlayRackSound();
  void RpcPlayFoulSound();
  void RpcConcludeGame(std::uint32_t winnerNetId);
  void RpcConcludeGameDraw();

  // ---- The host's checks of what a device says ----
  // The shot of `player`'s turn: taken once, only while the turn is open.
  bool AcceptShot(const Participant& player);
  // The end of `player`'s turn: taken once per turn.
  bool AcceptTurnEnd(const Participant& player);
  // Whether `player` holds the cue ball in hand now, and where it may put it.
  bool HasBallInHand(const Participant& player) const;
  bool IsBallInHandBehindHeadString() const { return ballInHandBehindHeadString; }
  // The player object of a network instance id; none for an id of no player of the match.
  Participant* FindPlayer(std::uint32_t netId) const;
  // Whether the match has begun (both players ready) or ended: nobody joins it any more.
  bool HasBegun() const { return gameStarted || IsGameConcluded(); }

 private:
  bool IsCurrentPlayer(const Participant& player) const;
  void GiveCueBallTo(Participant& player);
  static engine::Sequence QuitAfterMessagesCo(engine::Ref<PoolManager_Net> match);

  bool gameStarted = false;
  bool quitting = false;
  // Kept for the log: the winner's object may go with its device.
  std::string winnerName;
  bool shotTaken = false;
  bool turnEnded = false;
  bool ballInHandTurn = false;
  bool ballInHandBehindHeadString = false;
};
