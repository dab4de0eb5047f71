/*
 * Draws numbers from two separate streams, both filled by Seed from one value. The calls on Random
 * itself advance the match stream, while Aside::Range advances the other. The number and order of
 * match draws therefore decide what a replay produces.
 */
#include "platform/core/Random.h"

#include <cmath>

#include "platform/core/RunState.h"

namespace engine {
namespace {
// xoshiro256** seeded by splitmix64: same numbers on every platform and standard library.
struct Stream {
  std::uint64_t s[4];
};
Stream match;
Stream aside;
std::uint64_t seedValue = 0;
// The aside stream starts from the seed moved by this, so the two streams never coincide.
constexpr std::uint64_t kAsideOffset = 0x6a09e667f3bcc909ULL;

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

void SeedStream(Stream& stream, std::uint64_t seed) {
  std::uint64_t x = seed;
  // Each call advances x, so the four words differ even for seed 0; an all-zero state would yield
  // zeros forever.
  for (auto& v : stream.s) v = SplitMix(x);
}

std::uint64_t NextOf(Stream& stream) {
  std::uint64_t* s = stream.s;
  std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
  std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

int RangeOf(Stream& stream, int min, int maxExclusive) {
  // An empty range takes no draw, so the stream stays where it was.
  if (maxExclusive <= min) return min;
  // Widened to 64 bits because the span may exceed an int: from -2147483648 to 2147483647 it is
  // 4294967295.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(NextOf(stream) % span));
}

struct AutoSeed {
  AutoSeed() { Random::Seed(1); }
} autoSeed;
const RunState::Entry reset{[] { Random::Seed(1); }};
}  // namespace

void Random::Seed(std::uint64_t seed) {
  seedValue = seed;
  SeedStream(match, seed);
  SeedStream(aside, seed ^ kAsideOffset);
}

std::uint64_t Random::CurrentSeed() { return seedValue; }

std::uint64_t Random::Next() { return NextOf(match); }

float Random::Value() {
  // The top 24 bits fit a float exactly, and dividing by 16777215 lets the largest draw reach 1.
  return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int maxExclusive) { return RangeOf(match, min, maxExclusive); }

int Random::Aside::Range(int min, int maxExclusive) { return RangeOf(aside, min, maxExclusive); }

Quat Random::Rotation() {
  // Separate statements fix the order of the three draws, which function arguments would leave
  // open.
  const float u1 = Value();
  const float u2 = Value() * 2.0f * kPi;
  const float u3 = Value() * 2.0f * kPi;
  const float a = std::sqrt(1.0f - u1);
  const float b = std::sqrt(u1);
  return glm::normalize(
      Quat(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3)));
}

}  // namespace engine
