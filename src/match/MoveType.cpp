/*
 * Gives each verdict its name as text, and "?" for a value outside the enum.
 */
#include "match/MoveType.h"

const char* ToString(MoveType type) {
  switch (type) {
    case MoveType::WIN:
      return "WIN";
    case MoveType::LOSS:
      return "LOSS";
    case MoveType::FOUL:
      return "FOUL";
    case MoveType::SCORED:
      return "SCORED";
    case MoveType::NOT_SCORED:
      return "NOT_SCORED";
  }
  return "?";
}
