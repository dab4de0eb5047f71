/*
 * Gives each touch state its name; a value outside the enum also reads as UNKNOWN.
 */
#include "players/TouchState.h"

std::string_view ToString(TouchState state) {
  switch (state) {
    case TouchState::UNKNOWN:
      return "UNKNOWN";
    case TouchState::START:
      return "START";
    case TouchState::STAY:
      return "STAY";
    case TouchState::END:
      return "END";
  }
  return "UNKNOWN";
}
