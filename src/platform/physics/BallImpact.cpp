#include "platform/physics/BallImpact.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Steps over the shortest contact of an impact: enough for a lone pair's restitution to come out
// within a fraction of a per cent.
constexpr int kStepsPerContact = 64;
// A cluster's blow has died out long before this many contact times.
constexpr int kMaxContactTimes = 100;
// A restitution of zero would make unloading infinitely stiff.
constexpr float kLeastRestitution = 0.05f;
// Slower approaches than this take no longer than at this speed (and end in a bounded time).
constexpr float kLeastSpeed = 1e-3f;
// Hertz's contact time of two elastic spheres is this times their deepest squeeze over their
// approach speed v, the squeeze being (5 m v^2 / (4 k))^(2/5) for their reduced mass m and
// stiffness k.
constexpr float kHertzTime = 2.9432f;

float Squeeze(float stiffness, float squeeze) { return stiffness * squeeze * std::sqrt(squeeze); }

}  // namespace

float BallImpact::Resolve() {
  // The balls move by micrometres in a step, so they are followed by how far they have moved,
  // not where they are: a slow impact squeezes them by less than a float's step at a metre.
  moved_.assign(balls.size(), Vec3(0.0f));
  springs_.clear();
  float fastest = kLeastSpeed;
  for (Contact& c : contacts) {
    const Ball& a = balls[static_cast<size_t>(c.a)];
    const Ball& b = balls[static_cast<size_t>(c.b)];
    c.impulse = 0.0f;
    c.firstPress = -1.0f;
    const float inverseMass = a.inverseMass + b.inverseMass;
    const float mass = inverseMass > 0.0f ? 1.0f / inverseMass : 0.0f;
    // The stiffness that gives kContactTime at 1 m/s.
    const float stiffness = 1.25f * mass * std::pow(kHertzTime / kContactTime, 2.5f);
    const Vec3 apart = b.position - a.position;
    const float rest = Length(apart);
    springs_.push_back(
        {apart, rest, stiffness, std::clamp(c.restitution, kLeastRestitution, 1.0f), 0.0f, -1.0f});
    if (rest > 0.0f) fastest = std::max(fastest, -Dot(b.velocity - a.velocity, apart / rest));
  }
  const float dt = kContactTime * std::pow(fastest, -0.2f) / kStepsPerContact;
  int steps = 0;
  while (steps < kStepsPerContact * kMaxContactTimes) {
    ++steps;
    if (!Step(dt, static_cast<float>(steps - 1) * dt)) break;
  }
  for (size_t i = 0; i < balls.size(); ++i) balls[i].position += moved_[i];
  return static_cast<float>(steps) * dt;
}

// One step of all contacts at once, then of the balls; answers whether any contact is still
// pressed at the end of it.
bool BallImpact::Step(float dt, float now) {
  std::vector<Vec3>& moved = moved_;
  std::vector<Vec3>& dv = dv_;
  std::vector<Vec3>& dw = dw_;
  std::vector<Spring>& springs = springs_;
  dv.assign(balls.size(), Vec3(0.0f));
  dw.assign(balls.size(), Vec3(0.0f));
  for (size_t i = 0; i < contacts.size(); ++i) {
    Contact& c = contacts[i];
    Spring& s = springs[i];
    const size_t ia = static_cast<size_t>(c.a), ib = static_cast<size_t>(c.b);
    const Ball& a = balls[ia];
    const Ball& b = balls[ib];
    const Vec3 d = s.apart + moved[ib] - moved[ia];
    const float length = Length(d);
    const float squeeze = s.rest - length;
    if (squeeze <= 0.0f || length <= 0.0f) {
      s.peak = 0.0f;  // apart again: a later squeeze starts on the loading curve
      continue;
    }
    s.peak = std::max(s.peak, squeeze);
    // Loading along Hertz's curve, unloading along one 1/e^3 as stiff from where the squeeze
    // would have let go: it meets the loading curve at the peak and gives back e^2 of the work.
    const float e = s.restitution;
    const float unload =
        squeeze > s.Unloaded() ? Squeeze(s.stiffness / (e * e * e), squeeze - s.Unloaded()) : 0.0f;
    const float force = std::min(Squeeze(s.stiffness, squeeze), unload);
    if (force <= 0.0f) continue;
    const Vec3 n = d / length;  // from a to b
    const float jn = force * dt;
    c.impulse += jn;
    if (c.firstPress < 0.0f) c.firstPress = now;
    Vec3 ja = -n * jn;  // on a; b takes the opposite
    // Friction where the surfaces meet, at most what stops them sliding on each other.
    const Vec3 ra = n * a.radius, rb = -n * b.radius;
    const Vec3 slip = (b.velocity + Cross(b.spin, rb)) - (a.velocity + Cross(a.spin, ra));
    const Vec3 slide = slip - n * Dot(slip, n);
    const float speed = Length(slide);
    const float give = a.inverseMass + b.inverseMass + a.inverseInertia * a.radius * a.radius +
                       b.inverseInertia * b.radius * b.radius;
    if (s.friction < 0.0f) s.friction = c.friction + c.slowFriction * std::exp(-c.slowFade * speed);
    if (speed > 0.0f && give > 0.0f) ja += slide / speed * std::min(s.friction * jn, speed / give);
    dv[ia] += ja * a.inverseMass;
    dw[ia] += Cross(ra, ja) * a.inverseInertia;
    dv[ib] -= ja * b.inverseMass;
    dw[ib] -= Cross(rb, ja) * b.inverseInertia;
  }
  for (size_t i = 0; i < balls.size(); ++i) {
    balls[i].velocity += dv[i];
    balls[i].spin += dw[i];
    moved[i] += balls[i].velocity * dt;
  }
  // Still pressed: pushing, or squeezed and closing (so it will push again).
  for (size_t i = 0; i < contacts.size(); ++i) {
    const Contact& c = contacts[i];
    const Spring& s = springs[i];
    const size_t ia = static_cast<size_t>(c.a), ib = static_cast<size_t>(c.b);
    const Vec3 d = s.apart + moved[ib] - moved[ia];
    const float squeeze = s.rest - Length(d);
    if (squeeze <= 0.0f) continue;
    if (squeeze > s.Unloaded() || Dot(balls[ib].velocity - balls[ia].velocity, d) < 0.0f)
      return true;
  }
  return false;
}

}  // namespace engine
