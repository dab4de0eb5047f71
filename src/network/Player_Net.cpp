#include "network/Player_Net.h"

#include "match/PlayerPanel.h"
#include "network/CueController_Net.h"
#include "network/PoolManager_Net.h"
#include "network/PreGameUI.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkManager.h"
#include "players/CueController.h"
#include "players/InputManager.h"
#include "players/PlayerDisplay.h"
#include "players/Slider.h"
#include "profile/PlayerInfo.h"
#include "screens/Formatter.h"

#include <string>
#include <utility>

Player_Net::Player_Net() {
  RegisterCommand<&Player_Net::CmdSpawnCue>();
  RegisterCommand<&Player_Net::CmdSetProfile>();
  RegisterCommand<&Player_Net::CmdReportReady>();
  RegisterCommand<&Player_Net::CmdReportTurnEnd>();
  RegisterCommand<&Player_Net::CmdSetRealTime>();
  RegisterSyncVar(clock_, CLOCK_DIRTY_BIT);
  RegisterRpc<&Player_Net::RpcDimUI>();
  RegisterRpc<&Player_Net::RpcUnDimUI>();
  RegisterRpc<&Player_Net::RpcResetTimer>();
  RegisterRpc<&Player_Net::RpcUpdateBallImages>();
  RegisterRpc<&Player_Net::RpcStopTimerSound>();
}

// An autoplay run lets the computer play this device's turns.
bool Player_Net::IsComputer() const {
  return engine::LaunchOptions::Current().autoplay && isLocalPlayer();
}

// ---- Creation and start ----

void Player_Net::OnCreate() {
  Player::OnCreate();
  pmNet.Reset(dynamic_cast<PoolManager_Net*>(poolManager.get()));
  // Every player starts on the opponent's panels; this device's own moves to the first ones.
  if (gameUI) ui_.Reset(gameUI->Player2Panel());
  if (pmNet && pmNet->preGameUI) mmPlayerUI = pmNet->preGameUI->otherPlayerUI;
}

void Player_Net::OnStartLocalPlayer() {
  if (gameUI) ui_.Reset(gameUI->Player1Panel());
  if (pmNet && pmNet->preGameUI) mmPlayerUI = pmNet->preGameUI->thisPlayerUI;
}

void Player_Net::OnStart() {
  Player::OnStart();
  if (poolManager) poolManager->AddPlayer(*this);
  if (isLocalPlayer()) {
    PlayerInfo* profile = PlayerInfo::Instance();
    SendCommand<&Player_Net::CmdSpawnCue>(profile ? profile->SelectedCue() : std::string());
    SendCommand<&Player_Net::CmdSetProfile>(std::to_string(netId()),
                                            profile ? profile->PlayerName() : std::string(),
                                            profile ? profile->PlayerAvatarId() : std::string());
    SendCommand<&Player_Net::CmdSetRealTime>(!engine::Engine::Get().headless());
    return;
  }
  if (mmPlayerUI) mmPlayerUI->StopFindAnim();
  PlayerInfo* profile = PlayerInfo::Instance();
  std::shared_ptr<engine::Sprite> avatar;
  if (profile)
    if (auto found = profile->GetAvatar(playerAvatarId())) avatar = AvatarSprite(*found);
  ShowOnPanel(avatar);
  if (mmPlayerUI) {
    mmPlayerUI->SetName(playerName());
    if (avatar) mmPlayerUI->SetAvatar(avatar);
  }
}

// ---- Name and avatar, as they arrive ----

void Player_Net::HandleNameChange(const std::string& name) {
  Player::HandleNameChange(name);
  if (mmPlayerUI) mmPlayerUI->SetName(name);
}

void Player_Net::HandleAvatarUpdate(const std::string& avatarId) {
  Player::HandleAvatarUpdate(avatarId);
  if (!mmPlayerUI) return;
  mmPlayerUI->StopFindAnim();
  if (PlayerInfo* profile = PlayerInfo::Instance())
    if (auto avatar = profile->GetAvatar(avatarId)) mmPlayerUI->SetAvatar(AvatarSprite(*avatar));
}

// ---- What only this device's own player does ----

void Player_Net::TakeBallInHand(bool behindHeadString) {
  if (isLocalPlayer()) Player::TakeBallInHand(behindHeadString);
}

void Player_Net::EndBallInHand() {
  if (isLocalPlayer()) Player::EndBallInHand();
}

void Player_Net::ReportReady() {
  if (isLocalPlayer()) SendCommand<&Player_Net::CmdReportReady>();
}

void Player_Net::TakeTurn() {
  if (isLocalPlayer()) Player::TakeTurn();
}

void Player_Net::EndTurn(bool timeFoul) {
  if (!isLocalPlayer()) return;
  // After a shot this device's clock must not end the same turn again as a time-out: the host's
  // word that the turn is over (RpcStopTimer) is still on its way, and by the time a late time-out
  // arrived the host may have given this player its next turn.
  if (!timeFoul && pmNet) pmNet->StopTimer();
  Player::EndTurn(timeFoul);
}

void Player_Net::ReportTurnEnd(bool timeFoul) {
  if (isLocalPlayer()) SendCommand<&Player_Net::CmdReportTurnEnd>(timeFoul);
}

// ---- What the host's controller does to a player's panel, on every screen ----

void Player_Net::DimUI() { SendRpc<&Player_Net::RpcDimUI>(); }
void Player_Net::UnDimUI() { SendRpc<&Player_Net::RpcUnDimUI>(); }
void Player_Net::ResetTimer() { SendRpc<&Player_Net::RpcResetTimer>(); }
void Player_Net::UpdateBallImages(std::vector<int> ballNumbers) {
  SendRpc<&Player_Net::RpcUpdateBallImages>(ballNumbers);
}
void Player_Net::StopTimerSound() { SendRpc<&Player_Net::RpcStopTimerSound>(); }

void Player_Net::RpcDimUI() { Player::DimUI(); }
void Player_Net::RpcUnDimUI() { Player::UnDimUI(); }
void Player_Net::RpcResetTimer() { Player::ResetTimer(); }
void Player_Net::RpcUpdateBallImages(std::vector<int> ballNumbers) {
  Player::UpdateBallImages(std::move(ballNumbers));
}
void Player_Net::RpcStopTimerSound() { Player::StopTimerSound(); }

// ---- Commands, on the host ----

void Player_Net::CmdSpawnCue(std::string cueId) {
  // One cue per player for the whole match; a second request would leave the first one orphaned.
  if (cue_) {
    engine::Log::Warn("match: player " + std::to_string(netId()) + " asked for a second cue");
    return;
  }
  engine::NetworkManager* manager = engine::NetworkManager::Instance();
  engine::NetworkIdentity* self = identity();
  if (!cuePrefab || !manager || !self) return;
  // The device names its cue; the host knows the catalogue, not what that device has bought. An
  // id the catalogue does not hold plays as the free cue on every device.
  // (An empty id is a profile that has chosen no cue yet.)
  if (const PlayerInfo* profile = PlayerInfo::Instance(); profile && !profile->GetCue(cueId)) {
    const std::optional<CueStats> free = profile->cuesList.FreeCue();
    if (!cueId.empty())
      engine::Log::Warn(engine::Str("match: player ", netId(),
                                    " asked for a cue the catalogue does not hold (", cueId.size(),
                                    " bytes); it plays the default cue"));
    cueId = free ? free->cueId : std::string();
  }
  engine::SceneObject& cueObject = engine::Instantiate(cuePrefab);
  cue_.Reset(&cueObject);
  if (auto* cue = cueObject.GetComponent<CueController_Net>()) {
    cue->NetworkownerNetId(netId());
    cue->NetworkcueId(cueId);
  }
  manager->Spawn(cueObject, self->connectionToClient());
}

void Player_Net::CmdSetProfile(std::string /*id*/, std::string name, std::string avatarId) {
  // A device names only itself: the id is this object's own, whatever the device sent.
  NetworkplayerId(std::to_string(netId()));
  NetworkplayerName(Formatter::FormatName(name));
  NetworkplayerAvatarId(avatarId);
}

void Player_Net::CmdReportReady() { Player::ReportReady(); }

void Player_Net::CmdReportTurnEnd(bool timeFoul) {
  if (pmNet && pmNet->AcceptTurnEnd(*this)) pmNet->OnTurnTaken(*this, timeFoul);
}

void Player_Net::CmdSetRealTime(bool realTime) {
  SetSyncVar(realTime ? Clock::RealTime : Clock::Headless, clock_, CLOCK_DIRTY_BIT);
}
