/*
 * Lets one device aim a cue while the others mirror it. The device with authority acts at once and
 * sends a command; the host passes it on as a remote call, which the sender skips because it has
 * already acted. A shot takes another path: nothing is struck locally, and CmdHitCueBall limits
 * the figures, asks the match to accept the shot and then runs the base strike on the host.
 * OnStart must have found the owner first, since a cue without one cannot shoot.
 */
#include "network/CueController_Net.h"

#include "match/Ball.h"
#include "match/PoolManager.h"
#include "match/Table.h"
#include "network/PoolManager_Net.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkManager.h"
#include "platform/physics/RigidBody.h"
#include "players/Player.h"
#include "players/SpinKnob.h"

#include <algorithm>
#include <cmath>

namespace {

// A single NaN or infinite component is enough to fail the whole vector.
bool Finite(const engine::Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

CueController_Net::CueController_Net() {
  RegisterSyncVar(cueId_, CUE_ID_DIRTY_BIT);
  RegisterCommand<&CueController_Net::CmdActivate>();
  RegisterCommand<&CueController_Net::CmdDeactivate>();
  RegisterCommand<&CueController_Net::CmdShowSpinMenu>();
  RegisterCommand<&CueController_Net::CmdHideSpinMenu>();
  RegisterCommand<&CueController_Net::CmdSetKnobPosition>();
  RegisterCommand<&CueController_Net::CmdHitCueBall>();
  RegisterRpc<&CueController_Net::RpcActivate>();
  RegisterRpc<&CueController_Net::RpcDeactivate>();
  RegisterRpc<&CueController_Net::RpcShowSpinMenu>();
  RegisterRpc<&CueController_Net::RpcHideSpinMenu>();
  RegisterRpc<&CueController_Net::RpcSetKnobPosition>();
  RegisterRpc<&CueController_Net::RpcPlayHitSound>();
}

// ---- Start and the frame ----

void CueController_Net::OnStart() {
  CueController::OnStart();
  engine::NetworkManager* manager = engine::NetworkManager::Instance();
  engine::NetworkIdentity* ownerObject = manager ? manager->FindObject(ownerNetId()) : nullptr;
  Player* player = ownerObject ? ownerObject->sceneObject().GetComponent<Player>() : nullptr;
  // Reset comes before the null test, so a cue whose player is not found has an empty owner, and
  // CmdHitCueBall then drops its shots.
  owner.Reset(player);
  if (!player) return;
  player->SetCueController(this);
  // Every device knows the owner's cue: its picture, strengths, spin, aim and time per shot.
  SetStats(cueId());
  if (player->isLocalPlayer()) {
    Table* table = poolManager ? poolManager->PoolTable() : nullptr;
    if (table && table->FootSpot()) LookAt(table->FootSpot()->position());
    Deactivate();
    // Readiness is reported last, when the strengths are set and the cue has been aimed and put
    // away.
    player->ReportReady();
  } else {
    SetCueOpacity(disabledOpacity);
  }
}

void CueController_Net::OnUpdate() {
  if (!isActive) return;
  // The guide line is drawn on both screens while the cue is active, but only the device with
  // authority goes on to the base frame step.
  DrawGuideLine();
  if (hasAuthority()) CueController::OnUpdate();
}

// ---- Mirrored on the other devices through the host ----

void CueController_Net::Activate() {
  // Without authority this does nothing at all, so the mirrored change has to come in through
  // RpcActivate, which calls the base directly.
  if (!hasAuthority()) return;
  CueController::Activate();
  SendCommand<&CueController_Net::CmdActivate>();
}

void CueController_Net::Deactivate() {
  if (!hasAuthority()) return;
  CueController::Deactivate();
  SendCommand<&CueController_Net::CmdDeactivate>();
}

// The panel opens locally even without authority, unlike Activate; only the command is held back.
// The control handlers below therefore test authority before they call this.
void CueController_Net::ShowSpinMenu() {
  CueController::ShowSpinMenu();
  if (hasAuthority()) SendCommand<&CueController_Net::CmdShowSpinMenu>();
}

void CueController_Net::HideSpinMenu() {
  CueController::HideSpinMenu();
  if (hasAuthority()) SendCommand<&CueController_Net::CmdHideSpinMenu>();
}

void CueController_Net::SetKnobPosition(engine::Vec2 position) {
  CueController::SetKnobPosition(position);
  if (hasAuthority()) SendCommand<&CueController_Net::CmdSetKnobPosition>(position);
}

// The opponent's turn binds this device's controls to the opponent's cue (its Activate runs here
// too), so every control handler first asks whether this device holds the cue.
void CueController_Net::OnSliderReleased() {
  if (hasAuthority()) CueController::OnSliderReleased();
}

void CueController_Net::OnSpinKnobBtnReleased() {
  if (hasAuthority()) ShowSpinMenu();
}

void CueController_Net::OnSpinKnobDragged() {
  if (hasAuthority() && spinKnob) SetKnobPosition(spinKnob->Input());
}

void CueController_Net::OnSpinKnobReleased() {
  if (hasAuthority()) HideSpinMenu();
}

void CueController_Net::OnSpinMenuReleased() {
  if (hasAuthority()) HideSpinMenu();
}

// ---- The shot ----

void CueController_Net::HitCueBall(const engine::Vec3& force,
                                   const engine::Vec3& angularVelocity) {
  // The base strike is not run here, so this device's ball does not move ahead of the host's
  // decision. The figures leave unlimited, as the host limits them itself.
  SendCommand<&CueController_Net::CmdHitCueBall>(force, angularVelocity);
}

void CueController_Net::PlayHitSound() { SendRpc<&CueController_Net::RpcPlayHitSound>(); }

// Changes both vectors in place and returns false if there is no usable shot. The clamps need
// MinStrength() to be no greater than MaxStrength(), and MaxSpin() not to be negative.
bool CueController_Net::LimitShot(engine::Vec3& force, engine::Vec3& angularVelocity) const {
  if (!Finite(force) || !Finite(angularVelocity)) return false;
  const float strength = engine::Length(force);
  // A zero force has no direction to scale and would be divided by its own zero length below.
  if (!(strength > 0.0f)) return false;
  // Scaling changes the length and keeps the direction. If the range were 2 to 8, a force of
  // length 10 would be multiplied by 0.8 and one of length 1 by 2.
  force *= std::clamp(strength, MinStrength(), MaxStrength()) / strength;
  const float side = MaxSpin();
  angularVelocity.y = std::clamp(angularVelocity.y, -side, side);
  engine::Vec3 follow(angularVelocity.x, 0.0f, angularVelocity.z);
  const float followLength = engine::Length(follow);
  const float followLimit = side * FOLLOW_SPIN_FACTOR;
  // The x and z spin are cut together so that their axis stays the same. With a cue spin of 10 the
  // limit is 50: x 60 and z 80 have length 100, are halved, and become 30 and 40.
  if (followLength > followLimit) {
    follow *= followLimit / followLength;
    angularVelocity.x = follow.x;
    angularVelocity.z = follow.z;
  }
  return true;
}

void CueController_Net::CmdHitCueBall(engine::Vec3 force, engine::Vec3 angularVelocity) {
  auto* match = dynamic_cast<PoolManager_Net*>(poolManager.get());
  if (!owner || !match) return;
  // The parameters are copies, so the limits apply to what is struck below. This test comes before
  // AcceptShot, so a refused shot never reaches the match's once-per-turn decision.
  if (!LimitShot(force, angularVelocity)) {
    engine::Log::Warn("match: a shot that is not a number from player " + owner->playerId() +
                      " refused");
    return;
  }
  if (!match->AcceptShot(*owner)) return;
  // From now on the host's physics moves the cue ball.
  Ball* ball = cueBall.get();
  engine::NetworkIdentity* ballIdentity = ball ? ball->identity() : nullptr;
  engine::NetworkIdentity* ownerIdentity = owner->identity();
  engine::NetworkManager* manager = engine::NetworkManager::Instance();
  // Authority is taken back only if the ball belongs to the shooter's own connection. The kNone
  // test matters because two objects without a connection would otherwise compare equal. It has to
  // happen before the strike.
  if (ballIdentity && ownerIdentity && manager &&
      ballIdentity->connectionToClient() != engine::NetworkConnection::kNone &&
      ballIdentity->connectionToClient() == ownerIdentity->connectionToClient())
    manager->RemoveAuthority(*ballIdentity);
  // The base is named because the override would only send the command again instead of striking.
  CueController::HitCueBall(force, angularVelocity);
}

// ---- Commands: each goes on to every device ----

void CueController_Net::CmdActivate() { SendRpc<&CueController_Net::RpcActivate>(); }
void CueController_Net::CmdDeactivate() { SendRpc<&CueController_Net::RpcDeactivate>(); }
void CueController_Net::CmdShowSpinMenu() { SendRpc<&CueController_Net::RpcShowSpinMenu>(); }
void CueController_Net::CmdHideSpinMenu() { SendRpc<&CueController_Net::RpcHideSpinMenu>(); }
void CueController_Net::CmdSetKnobPosition(engine::Vec2 position) {
  SendRpc<&CueController_Net::RpcSetKnobPosition>(position);
}

// ---- Remote calls: the device holding the cue did these itself already ----

void CueController_Net::RpcActivate() {
  // The override returns at once without authority, so calling it here would leave the opponent's
  // view unchanged; the base does the work.
  if (!hasAuthority()) CueController::Activate();
}

void CueController_Net::RpcDeactivate() {
  if (!hasAuthority()) CueController::Deactivate();
}

void CueController_Net::RpcShowSpinMenu() {
  if (!hasAuthority()) CueController::ShowSpinMenu();
}

void CueController_Net::RpcHideSpinMenu() {
  if (!hasAuthority()) CueController::HideSpinMenu();
}

void CueController_Net::RpcSetKnobPosition(engine::Vec2 position) {
  if (!hasAuthority()) CueController::SetKnobPosition(position);
}

// There is no authority test here, since PlayHitSound only sends and the device holding the cue
// has not yet played the sound.
void CueController_Net::RpcPlayHitSound() { CueController::PlayHitSound(); }
