#pragma once

#include "match/PoolManager.h"

#include "network/PreGameUI.h"

#include <cstdint>
#include <string>

// The match controller of a match between two devices. One lives in the match scene of each
// device as a networked object. The turn cycle is the base's; this says where its steps run and
// how the other device learns of them: the host's controller runs the rules, the ball physics,
// the hand-over and the verdict; a player's ball in hand, cue and controls are on that player's
// own device; and every change the other screen must show goes out as a remote call that runs
// the base operation on every device.
//
// The host breaks: its own player is the first to join. A turn is handed over as the base
// TakeTurn (its toast, panels and counter go out at once), then, one frame later, the cue ball's
// authority goes to the incoming player's device and RpcTakeTurn starts the turn (StartTurn) on
// every screen.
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
  void StartGame() override;
  void ShowMsg(const std::string& msg) override;
  void PlayRackSound() override;
  void PlayFoulSound() override;
  void ConcludeGame(Participant* winner) override;

  engine::Sequence TakeTurnCo(engine::Ref<Participant> player, bool ballInHand, bool isBreak);
  void ConcludeGameLocal(std::uint32_t winnerNetId);
  void ConcludeGameDrawLocal();
  // The relay was lost: the match ends here with no winner and no coins, and says so.
  void ConcludeGameServerLostLocal();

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

 protected:
  // ---- Where the steps run, and how the other device learns of them ----
  // The host runs the rules.
  bool RunsTheRules() const override { return isServer(); }
  // A player plays on its own device.
  bool PlaysHere(const Participant& player) const override;
  // The host's balls are spawned on every device.
  void Spawn(engine::SceneObject& ball) override;
  // The host opens the turn to what the player's device says, and TakeTurnCo starts it on every
  // screen a frame later.
  void HandOver(Participant& player, bool ballInHand, bool isBreak) override;
  void StopTimerEverywhere() override;
  // The host breaks (its own player is the first to join), a second after both are ready, once
  // the pre-game screen has gone on every device.
  float StartDelay() const override { return 1.0f; }
  void HideWaitingScreen() override;
  // On the connection manager: the other device leaving first stops the controller's sequences.
  engine::Component* EndOfRunHolder() override;
  // The other device's last positions are on the wire a moment behind the host's.
  engine::Sequence TableAtRestCo() override;
  // The winner (or "none"), then the table's digest, where each ball rests and the contact
  // sounds heard.
  void LogResult() const override;
  // The host stays until the other device has left.
  engine::Sequence FreeToLeaveCo() override;

 private:
  bool IsCurrentPlayer(const Participant& player) const;
  void GiveCueBallTo(Participant& player);
  // Kept for the log: the winner's object may go with its device.
  std::string winnerName;
  bool shotTaken = false;
  bool turnEnded = false;
  bool ballInHandTurn = false;
  bool ballInHandBehindHeadString = false;
};
