#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

/// The 32-bit code of a command or remote call, from its name alone (FNV-1a over the UTF-8
/// bytes), so two builds that agree on the names agree on the codes.
constexpr std::uint32_t NetworkHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}

}  // namespace engine
