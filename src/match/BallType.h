#pragma once

#include <cstdint>

// A ball's group, and also a player's group: UNKNOWN while the table is open,
// EIGHT once the player has cleared its group.
enum class BallType : std::int32_t {
  SOLID = 0,
  STRIPED = 1,
  EIGHT = 2,
  CUE = 3,
  UNKNOWN = 4,
};

// The group a ball number belongs to: 0 the cue ball, 1-7 solids, 8, 9-15 stripes.
// Any other number belongs to no group.
BallType BallTypeOfNumber(int ballNumber);

const char* ToString(BallType type);
