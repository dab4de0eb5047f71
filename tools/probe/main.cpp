// baize-probe: measures how the pool table plays, headless, and prints one line per figure as
// "NAME VALUE". With --check it answers 1 when a figure is outside its band, so the feel is
// checked again whenever a material or the table changes.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "match/TableBody.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

using engine::Vec3;

namespace {

constexpr float STEP = 1.0f / 120.0f;
constexpr float R = TableBody::BALL_RADIUS;
constexpr float G = 9.81f;

// Remembers what a ball touched.
class Watch : public engine::Component {
 public:
  bool pocketed = false;
  int railHits = 0;
  void OnTriggerEnter(engine::Collider& other) override {
    if (other.sceneObject().CompareTag("Pocket")) pocketed = true;
  }
  void OnCollisionEnter(const engine::Collision& c) override {
    if (c.sceneObject().CompareTag("Rail")) ++railHits;
  }
};

Vec3 Flat(const Vec3& v) { return {v.x, 0.0f, v.z}; }

float AngleBetween(const Vec3& a, const Vec3& b) {
  float c = engine::Dot(engine::Normalize(Flat(a)), engine::Normalize(Flat(b)));
  return std::acos(std::fmax(-1.0f, std::fmin(1.0f, c))) * engine::kRad2Deg;
}

// The spin a ball rolling at v has.
Vec3 NaturalRoll(const Vec3& v) { return engine::Cross(Vec3(0.0f, 1.0f, 0.0f), v) / R; }

class Lab {
 public:
  Lab() {
    engine::Log::SetQuiet(true);
    engine::Time::Reset();
    engine::Physics::ResetLayerCollisions();
    TableBody::ConfigureLayers();
    engine::Engine::BuildScope scope;
    TableBody::Build();
    for (int i = 0; i < 16; ++i) {
      engine::SceneObject& ball = engine::CreateObject("Ball" + std::to_string(i));
      TableBody::MakeBall(ball, i == 0 ? TableBody::CUE_BALL_LAYER : TableBody::OBJECT_BALL_LAYER);
      ball.AddComponent<Watch>();
      ball.SetActive(false);
      balls_.push_back(&ball);
    }
  }

  engine::SceneObject& Ball(int i) { return *balls_[static_cast<size_t>(i)]; }
  engine::RigidBody& Body(int i) { return *Ball(i).GetComponent<engine::RigidBody>(); }
  Watch& WatchOf(int i) { return *Ball(i).GetComponent<Watch>(); }
  Vec3 Position(int i) { return Ball(i).transform().position(); }

  // Only balls 0 .. count-1 are on the table, all still, until placed.
  void UseBalls(int count) {
    for (int i = 0; i < 16; ++i) {
      Ball(i).SetActive(i < count);
      Ball(i).transform().SetPosition(Vec3(3.0f + 0.1f * static_cast<float>(i), R, 3.0f));
    }
    for (int i = 0; i < count; ++i)
      Place(i, Ball(i).transform().position(), Vec3(0.0f), Vec3(0.0f));
  }

  void Place(int i, const Vec3& at, const Vec3& v, const Vec3& w) {
    Ball(i).transform().SetPosition(at);
    Ball(i).transform().SetRotation(engine::kIdentity);
    Body(i).SetVelocity(v);
    Body(i).SetAngularVelocity(w);
    Body(i).WakeUp();
    WatchOf(i).pocketed = false;
    WatchOf(i).railHits = 0;
  }

  void Step() { physics_.Step(STEP); }

  bool StepUntil(const std::function<bool()>& done, int maxSteps) {
    for (int n = 0; n < maxSteps; ++n) {
      Step();
      if (done()) return true;
    }
    return false;
  }

  // Speed of the contact point over the cloth: zero once the ball rolls.
  float Slip(int i) {
    const Vec3 v = Body(i).velocity(), w = Body(i).angularVelocity();
    return engine::Length(Flat(v + engine::Cross(w, Vec3(0.0f, -R, 0.0f))));
  }

 private:
  engine::Engine engine_;
  engine::PhysicsWorld physics_;
  std::vector<engine::SceneObject*> balls_;
};

// A ball struck at its centre slides, then rolls: its speed then over its speed at the start.
double RollingRatio(Lab& lab) {
  lab.UseBalls(1);
  const float v0 = 2.0f;
  lab.Place(0, TableBody::HeadSpot(), Vec3(v0, 0, 0), Vec3(0.0f));
  lab.StepUntil([&] { return lab.Slip(0) < 1e-3f; }, 600);
  return engine::Length(Flat(lab.Body(0).velocity())) / v0;
}

// Two balls: the object ball still at the centre spot, the cue ball placed and moving.
void HalfBall(Lab& lab, const Vec3& cueAt, const Vec3& v, const Vec3& w) {
  lab.UseBalls(2);
  lab.Place(1, TableBody::CenterPoint(), Vec3(0.0f), Vec3(0.0f));
  lab.Place(0, cueAt, v, w);
}

// ---- Ball on ball: the cue ball's departure and the object ball's throw ----------------------

// The line of centres at contact for a cut of `degrees`: the cue ball comes along +x, and the line
// from it to the object ball is that far off its path. Half-ball is 30 degrees.
Vec3 CutLine(float degrees) { return engine::AngleAxis(-degrees, Vec3(0, 1, 0)) * Vec3(1, 0, 0); }
const Vec3 HALF_BALL_LINE = CutLine(30.0f);

// A cut at `speed` with the cue ball's spin `w`, struck from a millimetre short of the contact:
// the two balls' velocities just after it.
struct Parted {
  Vec3 cue, object;
};

Parted CutHit(Lab& lab, float degrees, float speed, const Vec3& w) {
  HalfBall(lab, TableBody::CenterPoint() - CutLine(degrees) * (2.0f * R) - Vec3(0.001f, 0, 0),
           Vec3(speed, 0, 0), w);
  lab.StepUntil([&] { return engine::Length(lab.Body(1).velocity()) > 0.01f; }, 120);
  return {lab.Body(0).velocity(), lab.Body(1).velocity()};
}

Parted HalfBallHit(Lab& lab, float speed, const Vec3& w) { return CutHit(lab, 30.0f, speed, w); }

// Signed angle from `from` to `to` about +y, in degrees.
float SignedAngle(const Vec3& from, const Vec3& to) {
  const Vec3 a = engine::Normalize(Flat(from)), b = engine::Normalize(Flat(to));
  return std::atan2(engine::Dot(engine::Cross(a, b), Vec3(0, 1, 0)), engine::Dot(a, b)) *
         engine::kRad2Deg;
}

// How far the object ball leaves off the line of centres, towards the way the cue ball went.
float ThrowOf(const Parted& p, const Vec3& line) { return std::fabs(SignedAngle(line, p.object)); }

// The ball material's friction at a sliding speed, and its restitution.
float BallFriction(float slide) {
  const engine::PhysicsMaterial m = TableBody::BallMaterial();
  return m.friction + m.slowFriction * std::exp(-m.slowFade * slide);
}

// The stunned cue ball's angle off the tangent line (square to the line of centres) after a
// half-ball hit at 1.5 m/s.
double StunDeparture(Lab& lab) {
  const Parted p = HalfBallHit(lab, 1.5f, Vec3(0.0f));
  const Vec3 tangent = engine::Cross(Vec3(0, 1, 0), HALF_BALL_LINE);
  return std::fabs(SignedAngle(engine::Dot(tangent, p.cue) > 0 ? tangent : -tangent, p.cue));
}

// What that angle is for the material: inelasticity turns the cue ball off the tangent by
// atan(((1 - e) / 2) cos(phi) / sin(phi)) at cut angle phi, and the friction that throws the
// object ball takes mu (1 + e) / 2 cos(phi) off the cue ball's speed along the tangent.
double StunDepartureExpected() {
  const float e = TableBody::BallMaterial().restitution;
  const float phi = 30.0f * engine::kDeg2Rad, speed = 1.5f;
  const float mu = BallFriction(speed * std::sin(phi));
  return std::atan(0.5f * (1.0f - e) * std::cos(phi) /
                   (std::sin(phi) - mu * 0.5f * (1.0f + e) * std::cos(phi))) *
         engine::kRad2Deg;
}

double StunThrow(Lab& lab, float speed) {
  return ThrowOf(HalfBallHit(lab, speed, Vec3(0.0f)), HALF_BALL_LINE);
}

double RollingThrow(Lab& lab) {
  const Vec3 v(1.5f, 0.0f, 0.0f);
  return ThrowOf(HalfBallHit(lab, 1.5f, NaturalRoll(v)), HALF_BALL_LINE);
}

// Outside side that makes the contact points roll on each other: the spin about the vertical
// whose surface speed at the contact cancels the cue ball's speed across the line of centres.
double GearingThrow(Lab& lab) {
  const Vec3 v(1.5f, 0.0f, 0.0f);
  const Vec3 across = v - HALF_BALL_LINE * engine::Dot(v, HALF_BALL_LINE);
  const Vec3 contact = HALF_BALL_LINE * R;
  // Cross(w y, contact) = -across
  const float wy =
      -engine::Dot(across, engine::Cross(Vec3(0, 1, 0), contact)) / engine::Dot(contact, contact);
  return ThrowOf(HalfBallHit(lab, 1.5f, Vec3(0.0f, wy, 0.0f)), HALF_BALL_LINE);
}

// Straight in, stunned, with side of wR/v = 0.5: the object ball leaves off the line by the
// spin-induced throw.
double SideSpinThrow(Lab& lab) {
  lab.UseBalls(2);
  lab.Place(1, TableBody::CenterPoint(), Vec3(0.0f), Vec3(0.0f));
  const float speed = 1.5f;
  lab.Place(0, TableBody::CenterPoint() - Vec3(2.0f * R + 0.001f, 0, 0), Vec3(speed, 0, 0),
            Vec3(0.0f, 0.5f * speed / R, 0.0f));
  lab.StepUntil([&] { return engine::Length(lab.Body(1).velocity()) > 0.01f; }, 120);
  return std::fabs(SignedAngle(Vec3(1, 0, 0), lab.Body(1).velocity()));
}

double RollHalfBallAngle(Lab& lab) {
  const Vec3 v(2.0f, 0.0f, 0.0f);
  HalfBall(lab, TableBody::CenterPoint() + Vec3(-0.3f, 0.0f, R), v, NaturalRoll(v));
  lab.StepUntil([&] { return engine::Length(lab.Body(1).velocity()) > 0.01f; }, 240);
  lab.StepUntil([&] { return lab.Slip(0) < 1e-3f; }, 600);
  return AngleBetween(lab.Body(0).velocity(), v);
}

// A ball rolling at `v` with side `side` (wR/v about the vertical, positive turning +z towards
// +x seen from above) into the head cushion: its velocity just before and just after (once its
// centre is 2 mm off the nose on the way back).
struct Rebound {
  Vec3 before, after;
};

Rebound CushionRebound(Lab& lab, const Vec3& v, float side) {
  lab.UseBalls(1);
  const float nose = -TableBody::PLAY_LENGTH * 0.5f;
  const Vec3 start(nose + 0.3f, R, 0.25f);
  const Vec3 w = NaturalRoll(v) + Vec3(0.0f, side * engine::Length(v) / R, 0.0f);
  lab.Place(0, start - Flat(v) * (0.02f / engine::Length(v)), v, w);
  Rebound r{v, v};
  lab.StepUntil(
      [&] {
        if (lab.WatchOf(0).railHits > 0) return true;
        r.before = lab.Body(0).velocity();
        return false;
      },
      240);
  lab.StepUntil(
      [&] { return lab.Body(0).velocity().x > 0.0f && lab.Position(0).x - nose > R + 0.002f; },
      120);
  r.after = lab.Body(0).velocity();
  return r;
}

// Speed kept by a ball rolling square into the head cushion at a medium pace.
double CushionKeep(Lab& lab) {
  const Rebound r = CushionRebound(lab, Vec3(-1.5f, 0.0f, 0.0f), 0.0f);
  return engine::Length(Flat(r.after)) / engine::Length(Flat(r.before));
}

// A rolling ball into the head cushion at 45 degrees, 1.5 m/s, with side wR/v = `side`: the
// angle of its path off the cushion's normal (+x) just after it leaves.
double ReboundAngle(Lab& lab, float side) {
  const Vec3 v = Vec3(-1.0f, 0.0f, 1.0f) * (1.5f / std::sqrt(2.0f));
  return std::fabs(SignedAngle(Vec3(1, 0, 0), CushionRebound(lab, v, side).after));
}

// Running side turns the ball's surface at the cushion against its run along the cushion (+z
// here), so the cushion's friction pushes it on along it: for a ball coming in towards -x, that
// is a spin turning +x towards +z seen from above, negative about +y.
constexpr float RUNNING = -0.5f;

// Rolling deceleration of a slow (lagged) ball, in g.
double RollingResistance(Lab& lab) {
  lab.UseBalls(1);
  const Vec3 v(1.0f, 0.0f, 0.0f);
  lab.Place(0, Vec3(-1.0f, R, 0.0f), v, NaturalRoll(v));
  for (int i = 0; i < 30; ++i) lab.Step();
  const float v1 = engine::Length(Flat(lab.Body(0).velocity()));
  for (int i = 0; i < 120; ++i) lab.Step();
  const float v2 = engine::Length(Flat(lab.Body(0).velocity()));
  return (v1 - v2) / (120.0f * STEP) / G;
}

// Random shots at twice the hardest cue's speed: balls that leave the table through a cushion,
// fall through the cloth, or pass through another ball.
int jumped = 0;  // balls of those shots that flew higher than 10 cm

double TunnelEscapes(Lab& lab, int shots) {
  std::mt19937 rng(20240501u);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float halfL = TableBody::PLAY_LENGTH * 0.5f, halfW = TableBody::PLAY_WIDTH * 0.5f;
  const float outerX = halfL + TableBody::CUSHION_DEPTH + 0.001f,
              outerZ = halfW + TableBody::CUSHION_DEPTH + 0.001f;
  const float speed = 2.0f * TableBody::HARDEST_CUE_SPEED;
  const int count = 4;
  int escapes = 0;
  lab.UseBalls(count);
  for (int shot = 0; shot < shots; ++shot) {
    std::vector<Vec3> at;
    while (static_cast<int>(at.size()) < count) {
      Vec3 p((unit(rng) * 2.0f - 1.0f) * (halfL - R), R, (unit(rng) * 2.0f - 1.0f) * (halfW - R));
      bool clear = true;
      for (const Vec3& q : at) clear = clear && engine::Distance(p, q) > 2.2f * R;
      if (clear) at.push_back(p);
    }
    Vec3 dir;
    if (shot % 2 == 0) {  // at a ball, with a random cut
      Vec3 toward = engine::Normalize(at[1] - at[0]);
      Vec3 side = engine::Cross(Vec3(0, 1, 0), toward);
      dir = engine::Normalize(at[1] + side * ((unit(rng) * 2.0f - 1.0f) * 1.9f * R) - at[0]);
    } else {
      float a = unit(rng) * 2.0f * engine::kPi;
      dir = Vec3(std::cos(a), 0.0f, std::sin(a));
    }
    for (int i = 0; i < count; ++i) {
      lab.Ball(i).SetActive(true);
      lab.Place(i, at[static_cast<size_t>(i)], i == 0 ? dir * speed : Vec3(0.0f), Vec3(0.0f));
    }
    std::vector<bool> bad(count, false), flew(count, false);
    for (int step = 0; step < 36; ++step) {
      lab.Step();
      for (int i = 0; i < count; ++i) {
        if (!lab.Ball(i).activeSelf()) continue;
        if (lab.WatchOf(i).pocketed) {
          lab.Ball(i).SetActive(false);
          continue;
        }
        const Vec3 p = lab.Position(i);
        float nearPocket = 1e9f;
        for (const Vec3& pocket : TableBody::PocketPositions())
          nearPocket = std::fmin(nearPocket, engine::Distance(Flat(p), pocket));
        const bool inPocket = nearPocket < 0.3f;
        const bool lastStep = step == 35;
        const bool beyondNose = std::fabs(p.x) > halfL + R || std::fabs(p.z) > halfW + R;
        // Through, not over: a ball hit hard enough can jump, and that is counted apart.
        const bool low = p.y < TableBody::CUSHION_TOP_HEIGHT + R;
        if (p.y > 0.1f) flew[i] = true;
        const bool outside = std::fabs(p.x) > outerX || std::fabs(p.z) > outerZ;
        if (low && (outside || (!inPocket && (p.y < -0.02f || (lastStep && beyondNose)))))
          bad[i] = true;
        for (int j = i + 1; j < count; ++j)
          if (lab.Ball(j).activeSelf() && engine::Distance(p, lab.Position(j)) < 1.5f * R)
            bad[i] = bad[j] = true;
      }
    }
    for (int i = 0; i < count; ++i) {
      escapes += bad[i] ? 1 : 0;
      jumped += flew[i] ? 1 : 0;
    }
  }
  return escapes;
}

// Casts from a ball towards another at random cut angles: the largest error of the first contact
// (distance travelled and contact point) against the geometry, in radii.
double CastError(Lab& lab) {
  lab.UseBalls(2);
  std::mt19937 rng(7u);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const Vec3 target = TableBody::CenterPoint();
  lab.Place(1, target, Vec3(0.0f), Vec3(0.0f));
  double worst = 0.0;
  for (int i = 0; i < 2000; ++i) {
    const float d = 0.1f + unit(rng) * 0.5f;
    const float azimuth = unit(rng) * 2.0f * engine::kPi;
    const Vec3 from = target + Vec3(std::cos(azimuth), 0.0f, std::sin(azimuth)) * d;
    lab.Place(0, from, Vec3(0.0f), Vec3(0.0f));
    const float cut = (unit(rng) * 2.0f - 1.0f) * 89.0f * engine::kDeg2Rad;
    const float b = 2.0f * R * std::sin(cut);
    const float aim = std::asin(b / d);
    const Vec3 centreLine = engine::Normalize(target - from);
    const Vec3 dir = engine::AngleAxis(aim * engine::kRad2Deg, Vec3(0, 1, 0)) * centreLine;
    const float along = d * std::cos(aim) - std::sqrt(4.0f * R * R - b * b);
    const Vec3 contact = target + engine::Normalize(from + dir * along - target) * R;
    engine::RaycastHit hit;
    if (!engine::Physics::SphereCast(from, R, dir, hit, 100.0f) ||
        hit.collider.get() != lab.Ball(1).GetComponent<engine::Collider>()) {
      worst = 1e9;
      continue;
    }
    worst = std::fmax(worst, std::fabs(hit.distance - along) / R);
    worst = std::fmax(worst, engine::Distance(hit.point, contact) / R);
  }
  return worst;
}

// Breaks from the head spot at the free cue's top strike into the rack as the match lays it
// (rows 1.8 r apart from the foot spot, balls 2.1 r apart in a row), each aimed a seeded amount up
// to a tenth of a radius off the apex's centre: the object balls that reach a cushion, on average.
constexpr float FREE_CUE_TOP_SPEED = 4.8f;

double BreakCushionedBalls(Lab& lab) {
  constexpr int breaks = 20;
  std::mt19937 rng(1234u);
  std::uniform_real_distribution<float> side(-0.1f * R, 0.1f * R);
  lab.UseBalls(16);
  int cushioned = 0;
  for (int b = 0; b < breaks; ++b) {
    int n = 1;
    for (int row = 0; row <= 4; ++row)
      for (int place = 0; place <= row; ++place)
        lab.Place(
            n++,
            TableBody::FootSpot() + Vec3(1.8f * R * row, 0.0f, 1.05f * R * row - 2.1f * R * place),
            Vec3(0.0f), Vec3(0.0f));
    const Vec3 apex = TableBody::FootSpot() + Vec3(0.0f, 0.0f, side(rng));
    lab.Place(0, TableBody::HeadSpot(),
              engine::Normalize(apex - TableBody::HeadSpot()) * FREE_CUE_TOP_SPEED, Vec3(0.0f));
    lab.StepUntil(
        [&] {
          for (int i = 0; i < 16; ++i)
            if (!lab.WatchOf(i).pocketed && engine::Length(lab.Body(i).velocity()) > 0.01f)
              return false;
          return true;
        },
        15 * 120);
    for (int i = 1; i < 16; ++i) cushioned += lab.WatchOf(i).railHits > 0 ? 1 : 0;
  }
  return static_cast<double>(cushioned) / breaks;
}

// Rolling balls sent at a corner pocket along its diagonal and straight at a side pocket, at
// 0.5 to 4 m/s and up to 2 cm off the line: the ones that drop and stay down.
double PocketCatches(Lab& lab) {
  int in = 0;
  auto shoot = [&](const Vec3& from, const Vec3& dir, float speed) {
    lab.UseBalls(1);
    lab.Place(0, from, dir * speed, NaturalRoll(dir * speed));
    lab.StepUntil([&] { return lab.WatchOf(0).pocketed; }, 600);
    in += lab.WatchOf(0).pocketed ? 1 : 0;
  };
  const Vec3 corner(TableBody::PLAY_LENGTH * 0.5f, R, TableBody::PLAY_WIDTH * 0.5f);
  const Vec3 start(0.5f, R, 0.0f);
  const Vec3 diagonal = engine::Normalize(corner - start);
  const Vec3 across = engine::Cross(Vec3(0, 1, 0), diagonal);
  for (float speed : {0.5f, 1.0f, 2.0f, 4.0f}) {
    for (float off : {-0.02f, -0.01f, 0.0f, 0.01f, 0.02f})
      shoot(start + across * off, diagonal, speed);
    for (float off : {-0.02f, 0.0f, 0.02f}) shoot(Vec3(off, R, -0.3f), Vec3(0, 0, 1), speed);
  }
  return in;
}

// The object ball's throw, stunned cue ball, against the cut angle at three speeds, as a
// Markdown table.
int ThrowTable() {
  Lab lab;
  const float speeds[] = {0.5f, 1.5f, 3.5f};
  std::printf("| cut | 0.5 m/s | 1.5 m/s | 3.5 m/s |\n|---|---|---|---|\n");
  for (float cut : {15.0f, 30.0f, 45.0f, 60.0f}) {
    std::printf("| %.0f deg |", cut);
    for (float speed : speeds)
      std::printf(" %.2f deg |", ThrowOf(CutHit(lab, cut, speed, Vec3(0.0f)), CutLine(cut)));
    std::printf("\n");
  }
  return 0;
}

// A figure's band may depend on figures measured before it.
using Measured = std::map<std::string, double>;
struct Figure {
  const char* name;
  std::function<double(Lab&)> measure;
  std::function<std::pair<double, double>(const Measured&)> band;
};

std::function<std::pair<double, double>(const Measured&)> Fixed(double lo, double hi) {
  return [lo, hi](const Measured&) { return std::make_pair(lo, hi); };
}

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  int shots = 10000;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--check") == 0)
      check = true;
    else if (std::strcmp(argv[i], "--throw-table") == 0)
      return ThrowTable();
    else if (std::strcmp(argv[i], "--shots") == 0 && i + 1 < argc)
      shots = std::atoi(argv[++i]);
    else {
      std::fprintf(stderr, "usage: baize-probe [--check] [--shots N] | --throw-table\n");
      return 2;
    }
  }
  const double departure = StunDepartureExpected();
  const Figure figures[] = {
      {"rolling_ratio", RollingRatio, Fixed(5.0 / 7.0 * 0.97, 5.0 / 7.0 * 1.03)},
      {"stun_departure_deg", StunDeparture, Fixed(departure - 0.5, departure + 0.5)},
      {"throw_stun_0.5_deg", [](Lab& lab) { return StunThrow(lab, 0.5f); }, Fixed(3.5, 6.0)},
      {"throw_stun_1.5_deg", [](Lab& lab) { return StunThrow(lab, 1.5f); }, Fixed(2.0, 4.0)},
      {"throw_stun_3.5_deg", [](Lab& lab) { return StunThrow(lab, 3.5f); },
       [](const Measured& m) {
         return std::make_pair(1.0, std::min(3.0, m.at("throw_stun_1.5_deg")));
       }},
      {"throw_roll_1.5_deg", RollingThrow,
       [](const Measured& m) { return std::make_pair(0.0, m.at("throw_stun_1.5_deg")); }},
      {"throw_gearing_deg", GearingThrow, Fixed(0.0, 0.5)},
      {"throw_side_straight_deg", SideSpinThrow, Fixed(1.5, 5.0)},
      {"roll_halfball_angle_deg", RollHalfBallAngle, Fixed(28.0, 36.0)},
      {"cushion_speed_keep", CushionKeep, Fixed(0.50, 0.85)},
      {"cushion_rebound_deg", [](Lab& lab) { return ReboundAngle(lab, 0.0f); }, Fixed(48.0, 58.0)},
      {"cushion_rebound_running_deg", [](Lab& lab) { return ReboundAngle(lab, RUNNING); },
       [](const Measured& m) { return std::make_pair(m.at("cushion_rebound_deg") + 5.0, 90.0); }},
      {"cushion_rebound_reverse_deg", [](Lab& lab) { return ReboundAngle(lab, -RUNNING); },
       [](const Measured& m) { return std::make_pair(0.0, m.at("cushion_rebound_deg") - 5.0); }},
      {"rolling_resistance_g", RollingResistance, Fixed(0.008, 0.02)},
      {"pocket_catches", PocketCatches, Fixed(32.0, 32.0)},
      {"tunnel_escapes", [shots](Lab& lab) { return TunnelEscapes(lab, shots); }, Fixed(0.0, 0.0)},
      {"cast_error_radius", CastError, Fixed(0.0, 0.01)},
      {"break_cushioned_balls", BreakCushionedBalls, Fixed(6.0, 15.0)},
  };
  Lab lab;
  Measured measured;
  int failed = 0;
  for (const Figure& f : figures) {
    const double value = f.measure(lab);
    measured[f.name] = value;
    const auto [lo, hi] = f.band(measured);
    std::printf("%s %.4f (band %.2f .. %.2f)\n", f.name, value, lo, hi);
    std::fflush(stdout);
    if (value < lo || value > hi) {
      std::fprintf(stderr, "%s is outside %.4f .. %.4f\n", f.name, lo, hi);
      ++failed;
    }
  }
  std::printf("jumped_balls %d\n", jumped);  // for information: no band
  return check && failed ? 1 : 0;
}
