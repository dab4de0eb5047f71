#include "platform/physics/SurfaceImpact.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Slices of the impulse it takes to stop the approach: enough for the rebound angle to settle
// within a tenth of a degree.
constexpr int kSlices = 128;
// Never more than this many slices in all (a restitution of 1 takes twice kSlices).
constexpr int kMaxSlices = 8 * kSlices;

// The impulse at offset r from the centre, with the friction it brings along the surface: at
// most `friction` times the normal impulse, and never more than stops the surfaces sliding.
void Push(SurfaceImpact::Ball& b, const Vec3& normal, float normalImpulse, float friction) {
  const Vec3 r = -normal * b.radius;
  const Vec3 slip = b.velocity + Cross(b.spin, r);
  const Vec3 slide = slip - normal * Dot(slip, normal);
  const float speed = Length(slide);
  Vec3 j = normal * normalImpulse;
  const float give = b.inverseMass + b.inverseInertia * b.radius * b.radius;
  if (speed > 0.0f && give > 0.0f)
    j -= slide / speed * std::min(friction * normalImpulse, speed / give);
  b.velocity += j * b.inverseMass;
  b.spin += Cross(r, j) * b.inverseInertia;
}

}  // namespace

SurfaceImpact::Ball SurfaceImpact::Resolve(Ball ball, const Contact& hit, const Contact* support) {
  const float closing = -Dot(ball.velocity, hit.normal);
  if (closing <= 0.0f || ball.inverseMass <= 0.0f) return ball;
  const float slice = closing / ball.inverseMass / kSlices;
  const float e = std::clamp(hit.restitution, 0.0f, 1.0f);
  float given = 0.0f, compression = -1.0f;
  // The support takes only the push the impact adds: a ball already falling past it (into a
  // pocket) goes on falling.
  const float falling = support ? std::max(0.0f, -Dot(ball.velocity, support->normal)) : 0.0f;
  for (int n = 0; n < kMaxSlices; ++n) {
    // The last slice gives just what restitution still owes.
    const float owed = compression < 0.0f ? slice : (1.0f + e) * compression - given;
    if (owed <= 0.0f) break;
    const float dp = std::min(slice, owed);
    const float before = Dot(ball.velocity, hit.normal);
    Push(ball, hit.normal, dp, hit.friction);
    // The cloth takes whatever of the push goes into it.
    if (support) {
      const float into = -Dot(ball.velocity, support->normal) - falling;
      if (into > 0.0f) Push(ball, support->normal, into / ball.inverseMass, support->friction);
    }
    const float after = Dot(ball.velocity, hit.normal);
    // Compression ends where the ball stops closing, within this slice.
    if (compression < 0.0f && after >= 0.0f)
      compression = given + dp * (after > before ? -before / (after - before) : 1.0f);
    given += dp;
  }
  return ball;
}

}  // namespace engine
