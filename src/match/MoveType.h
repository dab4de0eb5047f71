#pragma once

#include <cstdint>

// The verdict on one shot.
enum class MoveType : std::int32_t {
  WIN = 0,         // the shooter wins the match
  LOSS = 1,        // the shooter loses the match
  FOUL = 2,        // the opponent plays next with ball in hand anywhere
  SCORED = 3,      // the shooter plays again
  NOT_SCORED = 4,  // the opponent plays next
};

const char* ToString(MoveType type);
