#pragma once

#include "match/Ball.h"

// A ball of a match between two devices. Only the host simulates it: its contacts and pockets go
// into the host's turn record and its pocket roll runs there. Every device plays the contact
// sounds: the host as its balls meet, the other device as the host tells it of each contact by a
// remote call (there the balls are kinematic, and kinematic bodies report no contacts among
// themselves or with the table). The pocket roll's visible effects (layer, gravity, sleep, tray
// sounds) reach the other device as remote calls too. Its position reaches the other device
// through the position synchronisation of its template.
//
// On the host, the cue ball takes positions from the device holding it in hand only where the
// placement rules could have put it; otherwise it stays at the last one they allowed.
class Ball_Net : public Ball {
 public:
  Ball_Net();

  // ---- Overridden virtual operations, in the base's slot order ----
  void OnUpdate() override;
  void PlayBallReachedSound() override;
  void SetLayer(int layerNumber) override;
  void SetGravity(bool gravityState) override;
  void Sleep() override;
  void StartCollectorSound() override;
  void StopCollectorSound() override;
  void OnStartClient() override;
  void OnStartServer() override;

  // Its own handlers.
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& collider) override;
  void OnDisable() override;

  // ---- Remote calls ----
  void RpcSetLayer(int layerNumber);
  void RpcSetGravity(bool gravityState);
  void RpcSleep();
  void RpcPlayBallReachedSound();
  void RpcStartCollectorSound();
  void RpcStopCollectorSound();
  void RpcPlayBallCollisionSound();
  void RpcPlayRailCollisionSound();
  void RpcPlayPocketSound();

 private:
  // The host's filter on cue-ball positions sent by the device holding the ball in hand.
  void ApplyHeldPosition(const engine::Vec3& position, const engine::Quat& rotation);
  bool registered = false;
};
