#pragma once

#include "players/Player.h"

// A human on this device: both players of pass-and-play, and the human against the computer.
class Player_Local : public Player {
 public:
  void OnStart() override;

  using Player::CreateCue;
};
