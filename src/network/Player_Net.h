#pragma once

#include "platform/core/Ref.h"
#include "players/Player.h"
#include "network/MatchMakerPlayerUI.h"

#include <cstdint>
#include <string>
#include <vector>

class PoolManager_Net;

// A player of a match between two devices. The layer spawns one per connected device on every
// device; the one of this device is its local player, shown in the first panel on its own screen.
// What the player does on its own device (its cue, its profile, readiness, the end of its turn)
// goes to the host as commands; what the host's controller does to a player's panel comes back as
// remote calls that run the base operation on every device.
//
// The computer can play a device's turns (autoplay), as it plays the computer opponent's
// (Player::TakeTurn), at the template's sweep speeds.
class Player_Net : public Player {
 public:
  engine::Ref<PoolManager_Net> pmNet;
  // This player's panel on the pre-game screen; none in a scene without one.
  engine::Ref<MatchMakerPlayerUI> mmPlayerUI;

  Player_Net();

  bool IsComputer() const override;

  // ---- Overridden virtual operations, in the base's slot order ----
  void OnCreate() override;
  void OnStart() override;
  void HandleNameChange(const std::string& name) override;
  void HandleAvatarUpdate(const std::string& avatarId) override;
  void TakeBallInHand(bool behindHeadString) override;
  void EndBallInHand() override;
  void ReportReady() override;
  void TakeTurn() override;
  void EndTurn(bool timeFoul) override;
  void ReportTurnEnd(bool timeFoul) override;
  void DimUI() override;
  void UnDimUI() override;
  void ResetTimer() override;
  void UpdateBallImages(std::vector<int> ballNumbers) override;
  void StopTimerSound() override;
  void OnStartLocalPlayer() override;

  // Synchronised after the base's variables: how this player's device keeps time, as that
  // device said (not yet, headless, or in real time in a window). A headless device keeps such
  // an opponent's pace, and waits at the wall clock's pace until it knows.
  static constexpr std::uint32_t CLOCK_DIRTY_BIT = 16;
  enum class Clock : std::int32_t { Unknown = 0, Headless = 1, RealTime = 2 };
  bool ClockKnown() const { return clock_ != Clock::Unknown; }
  bool RunsInRealTime() const { return clock_ == Clock::RealTime; }

  // ---- Commands (run on the host) ----
  void CmdSpawnCue(std::string cueId);
  void CmdSetProfile(std::string id, std::string name, std::string avatarId);
  void CmdReportReady();
  void CmdReportTurnEnd(bool timeFoul);
  // Whether the player's device keeps the wall clock's pace (a window) or runs headless.
  void CmdSetRealTime(bool realTime);

  // ---- Remote calls ----
  void RpcDimUI();
  void RpcUnDimUI();
  void RpcResetTimer();
  void RpcUpdateBallImages(std::vector<int> ballNumbers);
  void RpcStopTimerSound();

 private:
  Clock clock_ = Clock::Unknown;
};
