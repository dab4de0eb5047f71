#pragma once
#include <cstdint>

#include "platform/core/Math.h"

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
  /// A rotation drawn uniformly over all orientations, from three uniform draws.
  static Quat Rotation();

  /// A second stream from the same seed, for what is drawn outside a match (a first profile's
  /// name, a menu's pick). Drawing from it never moves the match's stream, so a match plays the
  /// same whatever the store held before it or whichever screens came first.
  class Aside {
   public:
    /// Uniform whole number in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
  };
};

}  // namespace engine
