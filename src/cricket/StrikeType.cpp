/*
 * Converts strike types to names and back. The reverse lookup compares against the same names, so
 * a new type belongs in both the switch and the list.
 */
#include "cricket/StrikeType.h"

namespace cricket {

std::string_view StrikeTypeName(StrikeType type) {
  switch (type) {
    case StrikeType::Either:
      return "Either";
    case StrikeType::Left:
      return "Left";
    case StrikeType::Right:
      return "Right";
  }
  return "?";
}

std::optional<StrikeType> StrikeTypeFromName(std::string_view name) {
  for (StrikeType t : {StrikeType::Either, StrikeType::Left, StrikeType::Right})
    if (StrikeTypeName(t) == name) return t;
  return std::nullopt;
}

}  // namespace cricket
