#pragma once
#include <cstdint>

namespace engine {

/// The one random source of the game. Seeded once (`--seed`), uniform draws only, so that a
/// headless match replays exactly.
class Random {
 public:
  static void Seed(std::uint64_t seed);
  static std::uint64_t CurrentSeed();
  /// Uniform in [0, 1].
  static float Value();
  /// Uniform in [min, max].
  static float Range(float min, float max);
  /// Uniform whole number in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  static std::uint64_t Next();
};

}  // namespace engine
