/*
 * Runs Ball's shared contact handling with the server flag set, and keeps the ball registered in
 * GameManager from its creation until it is disabled.
 */
#include "match/Ball_Local.h"

#include "match/GameManager.h"

void Ball_Local::OnCreate() {
  Ball::OnCreate();
  GameManager::AddBall(ballNumber, *this);
}

void Ball_Local::OnUpdate() { Ball::OnUpdate(); }

void Ball_Local::OnCollisionEnter(const engine::Collision& collision) {
  HandleCollisionEnter(collision, true);
}

void Ball_Local::OnTriggerEnter(engine::Collider& collider) { HandleTriggerEnter(collider, true); }

void Ball_Local::OnDisable() { GameManager::RemoveBall(ballNumber); }
