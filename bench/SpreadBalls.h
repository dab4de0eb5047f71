#pragma once
// The sixteen balls as they run a moment after a break, shared by the benchmarks that measure a
// busy table: spread over the playing area and rolling at 1 to 4 m/s in all directions (seeded),
// so that they meet each other and the cushions.
#include <cmath>
#include <random>
#include <vector>

#include "match/TableBody.h"
#include "platform/core/Math.h"

namespace bench {

struct BallState {
  engine::Vec3 position, velocity, spin;
};

inline std::vector<BallState> SpreadBalls() {
  using engine::Vec3;
  constexpr float R = TableBody::BALL_RADIUS;
  std::mt19937 rng(16u);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float halfL = TableBody::PLAY_LENGTH * 0.5f - 2.0f * R,
              halfW = TableBody::PLAY_WIDTH * 0.5f - 2.0f * R;
  std::vector<BallState> s;
  while (s.size() < 16) {
    Vec3 p((unit(rng) * 2.0f - 1.0f) * halfL, R, (unit(rng) * 2.0f - 1.0f) * halfW);
    bool clear = true;
    for (const BallState& b : s) clear = clear && engine::Distance(p, b.position) > 2.5f * R;
    if (!clear) continue;
    const float a = unit(rng) * 2.0f * engine::kPi, speed = 1.0f + 3.0f * unit(rng);
    const Vec3 v(std::cos(a) * speed, 0.0f, std::sin(a) * speed);
    s.push_back({p, v, engine::Cross(Vec3(0.0f, 1.0f, 0.0f), v) / R});
  }
  return s;
}

}  // namespace bench
