/*
 * Maps hit types to names and back, and derives runs and dismissals by searching those names, so
 * renaming an entry can change the scoring.
 */
#include "cricket/HitType.h"

#include <array>

namespace cricket {

namespace {
// Must stay in enum order, because the value is the index.
constexpr std::array<std::string_view, 15> kNames = {
    "sixRightBack", "sixLeftBack", "sixRightFront", "sixLeftFront",    "fourRightWall",
    "fourLeftWall", "threeRight",  "threeLeft",     "twoRightFielder", "twoLeftFielder",
    "outLeft",      "outRight",    "outRight2",     "outLeft2",        "NONE"};

bool Contains(std::string_view name, std::string_view word) {
  return name.find(word) != std::string_view::npos;
}
}  // namespace

std::string_view HitTypeName(HitType type) {
  // A negative value turns into a huge size_t, so the single bounds check rejects it too.
  const auto i = static_cast<size_t>(type);
  return i < kNames.size() ? kNames[i] : "?";
}

std::optional<HitType> HitTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<HitType>(i);
  return std::nullopt;
}

// For example, twoLeftFielder contains "two" and gives 2, while outLeft matches none of the words
// and gives 0.
int RunsOf(HitType type) {
  const std::string_view name = HitTypeName(type);
  if (Contains(name, "six")) return 6;
  if (Contains(name, "four")) return 4;
  if (Contains(name, "three")) return 3;
  if (Contains(name, "two")) return 2;
  return 0;
}

bool IsOut(HitType type) { return Contains(HitTypeName(type), "out"); }

}  // namespace cricket
