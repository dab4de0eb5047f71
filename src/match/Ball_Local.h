#pragma once

#include "match/Ball.h"

// The ball of a match on one device: it keeps the turn record itself.
class Ball_Local : public Ball {
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& collider) override;
  void OnDisable() override;
};
