#pragma once

#include <cstdint>
#include <string_view>

// The one touch state the match reads each frame: a finger came down (START, for exactly that
// frame), is held (STAY) or lifted (END). UNKNOWN before any touch and after the input is locked.
enum class TouchState : std::int32_t {
  UNKNOWN = 0,
  START = 1,
  STAY = 2,
  END = 3,
};

std::string_view ToString(TouchState state);
