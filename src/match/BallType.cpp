/*
 * Sorts ball numbers into groups and names the groups; numbers outside 0 to 15, such as -1 or 16,
 * give UNKNOWN, as does the text of a value outside the enum.
 */
#include "match/BallType.h"

BallType BallTypeOfNumber(int ballNumber) {
  if (ballNumber == 0) return BallType::CUE;
  if (ballNumber == 8) return BallType::EIGHT;
  if (ballNumber >= 1 && ballNumber <= 7) return BallType::SOLID;
  if (ballNumber >= 9 && ballNumber <= 15) return BallType::STRIPED;
  return BallType::UNKNOWN;
}

const char* ToString(BallType type) {
  switch (type) {
    case BallType::SOLID:
      return "SOLID";
    case BallType::STRIPED:
      return "STRIPED";
    case BallType::EIGHT:
      return "EIGHT";
    case BallType::CUE:
      return "CUE";
    case BallType::UNKNOWN:
      return "UNKNOWN";
  }
  return "UNKNOWN";
}
