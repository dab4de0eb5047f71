#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace cricket {

/// The swing of a ball (`Left` or `Right`); `Either` only in strike windows, for both.
enum class StrikeType : std::int32_t { Either = 0, Left = 1, Right = 2 };

std::string_view StrikeTypeName(StrikeType type);
std::optional<StrikeType> StrikeTypeFromName(std::string_view name);

}  // namespace cricket
