/*
 * Splits a ball's work between the host and the other device. The frame step, contacts and
 * triggers are handled only where isServer() holds. The overridden effects, such as layer, gravity
 * and sleep, are merely sent by their callers and take place when the matching remote call arrives
 * and runs the base version. For the cue ball, OnStartServer also puts a filter into the position
 * synchronisation, which asks the match who holds the ball and whether the spot is allowed.
 */
#include "network/Ball_Net.h"

#include "match/GameManager.h"
#include "match/Pocket.h"
#include "match/Participant.h"
#include "match/Table.h"
#include "network/ContactSounds.h"
#include "network/PoolManager_Net.h"
#include "platform/core/SceneObject.h"
#include "platform/net/NetworkTransform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "players/Player.h"

#include <cmath>

Ball_Net::Ball_Net() {
  RegisterRpc<&Ball_Net::RpcSetLayer>();
  RegisterRpc<&Ball_Net::RpcSetGravity>();
  RegisterRpc<&Ball_Net::RpcSleep>();
  RegisterRpc<&Ball_Net::RpcPlayBallReachedSound>();
  RegisterRpc<&Ball_Net::RpcStartCollectorSound>();
  RegisterRpc<&Ball_Net::RpcStopCollectorSound>();
  RegisterRpc<&Ball_Net::RpcPlayBallCollisionSound>();
  RegisterRpc<&Ball_Net::RpcPlayRailCollisionSound>();
  RegisterRpc<&Ball_Net::RpcPlayPocketSound>();
}

// ---- The frame and contacts ----

void Ball_Net::OnUpdate() {
  if (isServer()) Ball::OnUpdate();
}

// Only the host's balls meet anything; it plays each contact's sound and tells the other device.
void Ball_Net::OnCollisionEnter(const engine::Collision& collision) {
  if (!isServer()) return;
  HandleCollisionEnter(collision, true);
  // A contact without a collider has still been handled above, but it counts no sound and sends
  // nothing.
  if (!collision.collider) return;
  const engine::SceneObject& other = collision.sceneObject();
  if (other.CompareTag("Rail")) {
    // The host counts here because its own run of the remote call returns at once; counting there
    // too would give two for one contact.
    ++ContactSounds::Played().cushion;
    SendRpc<&Ball_Net::RpcPlayRailCollisionSound>();
  } else if (other.CompareTag("Ball")) {
    ++ContactSounds::Played().ball;
    SendRpc<&Ball_Net::RpcPlayBallCollisionSound>();
  }
}

void Ball_Net::OnTriggerEnter(engine::Collider& collider) {
  if (!isServer()) return;
  HandleTriggerEnter(collider, true);
  // Both the tag and the Pocket component are required, so another trigger volume makes no pocket
  // sound.
  if (!collider.sceneObject().CompareTag("Pocket") || !collider.GetComponent<Pocket>()) return;
  ++ContactSounds::Played().pocket;
  SendRpc<&Ball_Net::RpcPlayPocketSound>();
}

// ---- Start and end on this device ----

void Ball_Net::OnStartServer() {
  // Ball 0 is the cue ball, the one a player may place by hand, so the other balls keep their
  // usual synchronisation.
  if (ballNumber != 0) return;
  if (auto* sync = GetComponent<engine::NetworkTransform>())
    sync->apply = [this](const engine::Vec3& position, const engine::Quat& rotation) {
      ApplyHeldPosition(position, rotation);
    };
}

void Ball_Net::OnStartClient() {
  // The flag keeps a repeated start from adding the ball twice, and lets OnDisable take out only a
  // ball that was added here.
  if (!registered) GameManager::AddBall(ballNumber, *this);
  registered = true;
  // Another device's balls only show where the host has them.
  if (!isServer() && rb) rb->SetKinematic(true);
}

void Ball_Net::OnDisable() {
  if (registered) GameManager::RemoveBall(ballNumber);
  registered = false;
}

// Each early return leaves the transform untouched, which is what keeps a refused ball at its last
// allowed place. Position and rotation are taken together or not at all.
void Ball_Net::ApplyHeldPosition(const engine::Vec3& position, const engine::Quat& rotation) {
  auto* match = dynamic_cast<PoolManager_Net*>(poolManager.get());
  Player* holder = match ? Player::Of(match->CurrentPlayer()) : nullptr;
  // Without a match there is no holder either, so the first test also keeps the null match from
  // being used in the second.
  if (!holder || !match->HasBallInHand(*holder)) return;
  // The held ball stays on the bed, at the height the placement puts it.
  Table* poolTable = match->PoolTable();
  if (!poolTable || !poolTable->CenterPoint()) return;
  engine::Vec3 spot = position;
  // The height is replaced before the placement check, so the check judges the very spot that will
  // be set, whatever height was sent.
  spot.y = poolTable->CenterPoint()->position().y;
  if (!holder->CanPlaceCueBallAt(spot, match->IsBallInHandBehindHeadString())) return;
  transform().SetPosition(spot);
  transform().SetRotation(rotation);
}

// ---- The pocket roll's effects, on every device ----

void Ball_Net::PlayBallReachedSound() { SendRpc<&Ball_Net::RpcPlayBallReachedSound>(); }
void Ball_Net::SetLayer(int layerNumber) { SendRpc<&Ball_Net::RpcSetLayer>(layerNumber); }
void Ball_Net::SetGravity(bool gravityState) { SendRpc<&Ball_Net::RpcSetGravity>(gravityState); }
void Ball_Net::Sleep() { SendRpc<&Ball_Net::RpcSleep>(); }
void Ball_Net::StartCollectorSound() { SendRpc<&Ball_Net::RpcStartCollectorSound>(); }
void Ball_Net::StopCollectorSound() { SendRpc<&Ball_Net::RpcStopCollectorSound>(); }

// These calls name the base version on purpose: an unqualified SetLayer would reach the override,
// which sends the remote call again, and the effect would never take place.
void Ball_Net::RpcSetLayer(int layerNumber) { Ball::SetLayer(layerNumber); }
void Ball_Net::RpcSetGravity(bool gravityState) { Ball::SetGravity(gravityState); }
void Ball_Net::RpcSleep() { Ball::Sleep(); }
void Ball_Net::RpcPlayBallReachedSound() { Ball::PlayBallReachedSound(); }
void Ball_Net::RpcStartCollectorSound() { Ball::StartCollectorSound(); }
void Ball_Net::RpcStopCollectorSound() { Ball::StopCollectorSound(); }

// The host has played these already, as its balls met.
void Ball_Net::RpcPlayBallCollisionSound() {
  if (isServer()) return;
  PlayBallCollisionSound();
  ++ContactSounds::Played().ball;
}

void Ball_Net::RpcPlayRailCollisionSound() {
  if (isServer()) return;
  PlayRailCollisionSound();
  ++ContactSounds::Played().cushion;
}

void Ball_Net::RpcPlayPocketSound() {
  if (isServer()) return;
  PlayPocketSound();
  ++ContactSounds::Played().pocket;
}
