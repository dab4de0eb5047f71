#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace cricket {

/// The outcomes of a swing, in value order; the values index the hit flights. The batting match
/// reads the outcome from the name ("six", "four", "three", "two" or "out").
enum class HitType : std::int32_t {
  sixRightBack = 0,
  sixLeftBack = 1,
  sixRightFront = 2,
  sixLeftFront = 3,
  fourRightWall = 4,
  fourLeftWall = 5,
  threeRight = 6,
  threeLeft = 7,
  twoRightFielder = 8,
  twoLeftFielder = 9,
  outLeft = 10,
  outRight = 11,
  outRight2 = 12,
  outLeft2 = 13,
  NONE = 14,
};

/// How many hit types have a flight (all but NONE).
inline constexpr int kHitFlightCount = 14;

std::string_view HitTypeName(HitType type);
std::optional<HitType> HitTypeFromName(std::string_view name);

/// What a hit type means for the score: the runs it adds (0 for out and NONE) and whether it
/// puts the striker out, both read from its name.
int RunsOf(HitType type);
bool IsOut(HitType type);

}  // namespace cricket
