#include "players/ShotPlanner.h"

#include "match/CheckMove.h"
#include "match/TableBody.h"
#include "match/Turn.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "players/Flat.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

namespace {

using engine::Vec3;
using Layout = PlanningTable::Layout;
using Strike = PlanningTable::Strike;

constexpr float R = TableBody::BALL_RADIUS;
constexpr float PI = 3.14159265f;
// Cuts thinner than this are left alone: the object ball barely moves and the aim is a hair.
constexpr float MAX_CUT_DEGREES = 84.0f;
// How many physics steps a slice plays before it looks at the clock.
constexpr int STEPS_PER_LOOK = 5;

// Scores of a shot's verdict; what it leaves adds up to LEAVE_WEIGHT more (or less).
constexpr float WIN_SCORE = 1000.0f;
constexpr float LOSS_SCORE = -1000.0f;
constexpr float FOUL_SCORE = -400.0f;
constexpr float POT_SCORE = 200.0f;
constexpr float LEAVE_WEIGHT = 100.0f;
// What each ball it cannot pot from anywhere costs a pot that leaves it so.
constexpr float PROBLEM_WEIGHT = 150.0f;
constexpr float PROBLEM_CAP = 150.0f;  // however many: a pot stays worth more than a safety

float FlatLength(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

Vec3 FlatUnit(const Vec3& v) {
  const float length = FlatLength(v);
  return length > 1e-6f ? Vec3(v.x / length, 0.0f, v.z / length) : Vec3(0.0f, 0.0f, 1.0f);
}

Vec3 Turned(const Vec3& v, float degrees) {
  const float a = degrees * PI / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  return Vec3(v.x * c + v.z * s, 0.0f, -v.x * s + v.z * c);
}

float DegreesBetween(const Vec3& a, const Vec3& b) {
  const float d = std::clamp(a.x * b.x + a.z * b.z, -1.0f, 1.0f);
  return std::acos(d) * 180.0f / PI;
}

// Distance in the cloth's plane from `p` to the segment from `a` to `b`.
float SegmentDistance(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec3 ab = Flat(b - a), ap = Flat(p - a);
  const float len2 = ab.x * ab.x + ab.z * ab.z;
  const float t = len2 > 0.0f ? std::clamp((ap.x * ab.x + ap.z * ab.z) / len2, 0.0f, 1.0f) : 0.0f;
  return FlatLength(ap - ab * t);
}

// No ball but those ignored stands within a ball's width of the line a ball's centre runs.
bool PathClear(const Layout& layout, const Vec3& from, const Vec3& to, int ignoreA, int ignoreB) {
  for (int n = 0; n < PlanningTable::BALL_COUNT; ++n) {
    if (n == ignoreA || n == ignoreB || !layout.onTable[static_cast<std::size_t>(n)]) continue;
    if (SegmentDistance(layout.position[static_cast<std::size_t>(n)], from, to) < 2.0f * R * 1.02f)
      return false;
  }
  return true;
}

// Where a ball is aimed to drop in each pocket, and the way out of the table through it.
struct PocketAim {
  Vec3 point;
  Vec3 out;
  bool corner;
};

const std::array<PocketAim, 6>& Pockets() {
  static const std::array<PocketAim, 6> pockets = [] {
    std::array<PocketAim, 6> out{};
    const auto at = TableBody::PocketPositions();
    for (std::size_t i = 0; i < 6; ++i) {
      const bool corner = i < 4;
      const Vec3 way = corner ? FlatUnit(at[i]) : Vec3(0.0f, 0.0f, at[i].z > 0 ? 1.0f : -1.0f);
      // A side pocket is aimed a little inside its mouth, a corner at the corner itself.
      const Vec3 point = corner ? at[i] : at[i] + way * R;
      out[i] = {Vec3(point.x, R, point.z), way, corner};
    }
    return out;
  }();
  return pockets;
}

// One way to pot a ball: the cue ball sent to the ghost ball's place, the object ball to the
// pocket.
struct PotLine {
  int ball = 0;
  Vec3 aim{0.0f};  // the cue ball's direction
  float cut = 0.0f;
  float cueDistance = 0.0f;
  float objectDistance = 0.0f;
  float chance = 0.0f;
};

// The cue ball's line to the ghost ball that sends `object` along `run`; none when the cue ball
// stands on the ghost ball or the cut is over `maxCut` degrees.
struct GhostLine {
  Vec3 ghost{0.0f};
  Vec3 aim{0.0f};
  float cueDistance = 0.0f;
  float cut = 0.0f;
};

std::optional<GhostLine> GhostLineTo(const Vec3& cue, const Vec3& object, const Vec3& run,
                                     float maxCut) {
  GhostLine g;
  g.ghost = object - run * (2.0f * R);
  const Vec3 toGhost = Flat(g.ghost - cue);
  g.cueDistance = FlatLength(toGhost);
  if (g.cueDistance < 1e-4f) return std::nullopt;
  g.aim = toGhost / g.cueDistance;
  g.cut = DegreesBetween(g.aim, run);
  if (g.cut > maxCut) return std::nullopt;
  return g;
}

// A pocket takes a ball that comes at it from in front, a side pocket only nearly square on (the
// largest angles from straight in, in degrees, that the copy of the table is asked about).
constexpr float CORNER_ENTRY = 70.0f;
constexpr float SIDE_ENTRY = 55.0f;

std::optional<PotLine> LineInto(const Layout& layout, const Vec3& cue, int ball,
                                const PocketAim& pocket) {
  const Vec3 object = layout.position[static_cast<std::size_t>(ball)];
  const Vec3 toPocket = Flat(pocket.point - object);
  const float objectDistance = FlatLength(toPocket);
  if (objectDistance < 1e-4f) return std::nullopt;
  const Vec3 run = toPocket / objectDistance;
  const float entry = DegreesBetween(run, pocket.out);
  if (entry > (pocket.corner ? CORNER_ENTRY : SIDE_ENTRY)) return std::nullopt;
  const std::optional<GhostLine> g = GhostLineTo(cue, object, run, MAX_CUT_DEGREES);
  if (!g) return std::nullopt;
  if (!PathClear(layout, cue, g->ghost, 0, ball) ||
      !PathClear(layout, object, pocket.point, 0, ball))
    return std::nullopt;
  PotLine line{ball, g->aim, g->cut, g->cueDistance, objectDistance, 0.0f};
  const float cosCut = std::cos(g->cut * PI / 180.0f);
  const float mouth = pocket.corner ? 1.0f : std::cos(entry * PI / 180.0f);
  line.chance = std::pow(cosCut, 1.5f) * mouth * std::exp(-0.25f * g->cueDistance) *
                std::exp(-0.45f * objectDistance);
  return line;
}

// The lines of the cushions' noses as a ball's centre meets them: x = +-X, z = +-Z.
constexpr float CUSHION_X = TableBody::PLAY_LENGTH * 0.5f - R;
constexpr float CUSHION_Z = TableBody::PLAY_WIDTH * 0.5f - R;

// A cushion gives back less than it takes across it: a ball leaves it running flatter along it
// than it came in (about half the speed across, as measured on this table).
constexpr float CUSHION_RETURN = 0.55f;

// Where a ball from `from` meets cushion `c` (0: +x, 1: -x, 2: +z, 3: -z) to come off it
// towards `to`; none when no point of the cushion does.
std::optional<Vec3> CushionPoint(const Vec3& from, const Vec3& to, int c) {
  const bool acrossX = c < 2;
  const float line = c == 0 ? CUSHION_X : c == 1 ? -CUSHION_X : c == 2 ? CUSHION_Z : -CUSHION_Z;
  const float fromN = acrossX ? from.x : from.z, fromT = acrossX ? from.z : from.x;
  const float toN = acrossX ? to.x : to.z, toT = acrossX ? to.z : to.x;
  // How far the line off the cushion at `t` passes to one side of `to`.
  const auto miss = [&](float t) {
    const float outN = -CUSHION_RETURN * (line - fromN), outT = t - fromT;
    return outN * (toT - t) - outT * (toN - line);
  };
  float lo = fromT, hi = toT;
  float missLo = miss(lo);
  if (missLo * miss(hi) > 0.0f) return std::nullopt;
  for (int i = 0; i < 24; ++i) {
    const float mid = 0.5f * (lo + hi);
    const float m = miss(mid);
    if ((m > 0.0f) == (missLo > 0.0f)) {
      lo = mid;
      missLo = m;
    } else {
      hi = mid;
    }
  }
  const float t = 0.5f * (lo + hi);
  return acrossX ? Vec3(line, from.y, t) : Vec3(t, from.y, line);
}

// A bank: the object ball sent off cushion `c` into the pocket. Worth less than a straight pot
// of the same length; the copy of the table tells.
std::optional<PotLine> BankInto(const Layout& layout, const Vec3& cue, int ball,
                                const PocketAim& pocket, int c) {
  const Vec3 object = layout.position[static_cast<std::size_t>(ball)];
  const std::optional<Vec3> meets = CushionPoint(object, pocket.point, c);
  if (!meets) return std::nullopt;
  const Vec3 bounce = *meets;
  const Vec3 toBounce = Flat(bounce - object);
  if (FlatLength(toBounce) < 1e-3f) return std::nullopt;
  const Vec3 run = FlatUnit(toBounce);
  const float length = FlatLength(toBounce) + FlatLength(Flat(pocket.point - bounce));
  // Where it meets the cushion: well away from the pockets' jaws.
  if (c < 2 ? std::fabs(bounce.z) > CUSHION_Z - 0.12f
            : (std::fabs(bounce.x) > CUSHION_X - 0.12f || std::fabs(bounce.x) < 0.12f))
    return std::nullopt;
  const std::optional<GhostLine> g = GhostLineTo(cue, object, run, 50.0f);
  if (!g) return std::nullopt;
  if (!PathClear(layout, cue, g->ghost, 0, ball) || !PathClear(layout, object, bounce, 0, ball) ||
      !PathClear(layout, bounce, pocket.point, 0, ball))
    return std::nullopt;
  PotLine line{ball, g->aim, g->cut, g->cueDistance, length * 1.5f, 0.0f};
  line.chance = 0.4f * std::pow(std::cos(g->cut * PI / 180.0f), 1.5f) *
                std::exp(-0.25f * g->cueDistance) * std::exp(-0.45f * length);
  return line;
}

std::vector<PotLine> BankLines(const Layout& layout, BallType group) {
  std::vector<PotLine> lines;
  if (!layout.onTable[0]) return lines;
  for (int ball : ShotPlanner::Targets(layout, group))
    for (const PocketAim& pocket : Pockets())
      for (int c = 0; c < 4; ++c)
        if (auto line = BankInto(layout, layout.position[0], ball, pocket, c))
          lines.push_back(*line);
  std::stable_sort(lines.begin(), lines.end(),
                   [](const PotLine& a, const PotLine& b) { return a.chance > b.chance; });
  return lines;
}

std::vector<PotLine> PotLines(const Layout& layout, BallType group) {
  std::vector<PotLine> lines;
  if (!layout.onTable[0]) return lines;
  const Vec3 cue = layout.position[0];
  for (int ball : ShotPlanner::Targets(layout, group))
    for (const PocketAim& pocket : Pockets())
      if (auto line = LineInto(layout, cue, ball, pocket)) lines.push_back(*line);
  std::stable_sort(lines.begin(), lines.end(),
                   [](const PotLine& a, const PotLine& b) { return a.chance > b.chance; });
  return lines;
}

// The cue ball speed that sends the object ball to the pocket with some pace to spare: it has
// to slide, then roll; a cut passes on the cosine of its angle.
float PotSpeed(const PotLine& line) {
  const float rolling = 0.011f * 9.81f;
  const float objectSpeed = 1.4f * std::sqrt(2.0f * rolling * line.objectDistance) + 0.35f;
  const float atContact = objectSpeed / std::max(0.25f, std::cos(line.cut * PI / 180.0f));
  const float start = std::sqrt(atContact * atContact * 1.96f + 2.0f * rolling * line.cueDistance);
  return start * 1.15f;
}

// What the rules read while a planned shot is judged: the groups, and the balls left on the
// copy of the table. Says nothing and plays no sound.
class PlannedRules : public CheckMoveTable {
 public:
  PlannedRules(BallType shooter, BallType waiting, const Layout& after)
      : shooter(shooter), waiting(waiting), after(after) {}
  std::string ShooterName() const override { return {}; }
  BallType ShooterGroup() const override { return shooter; }
  void SetShooterGroup(BallType group) override { shooter = group; }
  BallType WaitingGroup() const override { return waiting; }
  void SetWaitingGroup(BallType group) override { waiting = group; }
  std::vector<int> RemainingBalls(BallType group) const override {
    std::vector<int> remaining;
    for (int n = 1; n < PlanningTable::BALL_COUNT; ++n)
      if (after.onTable[static_cast<std::size_t>(n)] && BallTypeOfNumber(n) == group)
        remaining.push_back(n);
    return remaining;
  }
  void ShowMsg(const std::string&) override {}
  void PlayFoulSound() override {}

  BallType shooter, waiting;

 private:
  const Layout& after;
};

struct Judged {
  float score = 0.0f;
  MoveType verdict = MoveType::NOT_SCORED;
  // The groups once the rules have read the shot (a group taken, a group cleared), and how far
  // what it leaves can be foreseen.
  BallType shooterAfter = BallType::UNKNOWN;
  BallType waitingAfter = BallType::UNKNOWN;
  float foreseen = 1.0f;
  float problems = 0.0f;  // what the balls it leaves that cannot be potted cost
};

// What a position offers the player of `group`: its easiest pot, and a little more when another
// ball has a pot too (a way on when the first pot leaves nothing).
// Whether `ball` could be potted into some pocket from somewhere: a pocket it would enter, with
// nothing on its way there, and room for the cue ball where it must meet it (on the cloth, clear
// of the other balls). A ball with none is a problem only a collision can solve.
bool CanBePotted(const Layout& layout, int ball) {
  const Vec3 object = layout.position[static_cast<std::size_t>(ball)];
  for (const PocketAim& pocket : Pockets()) {
    const Vec3 toPocket = Flat(pocket.point - object);
    const float distance = FlatLength(toPocket);
    if (distance < 1e-4f) return true;
    const Vec3 run = toPocket / distance;
    if (DegreesBetween(run, pocket.out) > (pocket.corner ? CORNER_ENTRY : SIDE_ENTRY)) continue;
    const Vec3 ghost = object - run * (2.0f * R);
    if (std::fabs(ghost.x) > CUSHION_X || std::fabs(ghost.z) > CUSHION_Z) continue;
    bool room = true;
    for (int n = 1; n < PlanningTable::BALL_COUNT && room; ++n)
      if (n != ball && layout.onTable[static_cast<std::size_t>(n)] &&
          FlatLength(Flat(layout.position[static_cast<std::size_t>(n)] - ghost)) < 2.0f * R)
        room = false;
    if (room && PathClear(layout, object, pocket.point, 0, ball)) return true;
  }
  return false;
}

// How many of the balls the player of `group` has still to pot (the 8 last) cannot be potted
// from anywhere as they stand.
int Problems(const Layout& layout, BallType group) {
  if (group == BallType::UNKNOWN) return 0;
  int problems = 0;
  for (int ball : ShotPlanner::Targets(layout, group))
    if (!CanBePotted(layout, ball)) ++problems;
  if (group != BallType::EIGHT && layout.onTable[8] && !CanBePotted(layout, 8)) ++problems;
  return problems;
}

float Leave(const Layout& layout, BallType group) {
  const std::vector<PotLine> lines = PotLines(layout, group);
  if (lines.empty()) return 0.0f;
  float second = 0.0f;
  for (const PotLine& line : lines) {
    if (line.ball == lines.front().ball) continue;
    second = line.chance;
    break;
  }
  return std::min(1.0f, lines.front().chance + 0.3f * second);
}

bool Pots(MoveType verdict) { return verdict == MoveType::SCORED || verdict == MoveType::WIN; }

Judged Judge(const ShotPlanner::Situation& situation, const PlanningTable::Outcome& outcome) {
  Turn turn(engine::Ref<Participant>(), false);
  for (int n : outcome.hitByCueBall) turn.AddToBallsHitByCueBall(n);
  for (int n : outcome.cushioned) turn.AddToCushionedBalls(n);
  for (int n : outcome.pocketed) turn.AddToPocketedBalls(n);
  turn.SetBallsHitRailsAfterContact(outcome.railsAfterContact);
  PlannedRules rules(situation.shooterGroup, situation.waitingGroup, outcome.after);
  const MoveType verdict = CheckMove(turn, rules);
  Judged judged{0.0f, verdict};
  judged.shooterAfter = rules.shooter;
  judged.waitingAfter = rules.waiting;
  switch (verdict) {
    case MoveType::WIN:
      judged.score = WIN_SCORE;
      break;
    case MoveType::LOSS:
      judged.score = LOSS_SCORE;
      break;
    case MoveType::FOUL:
      judged.score = FOUL_SCORE;
      break;
    case MoveType::SCORED: {
      // A cue ball that runs on into other balls leaves what nobody can foresee.
      judged.foreseen = outcome.hitByCueBall.size() > 1 ? 0.25f : 1.0f;
      judged.problems = std::min(PROBLEM_CAP, PROBLEM_WEIGHT * static_cast<float>(Problems(
                                                  outcome.after, rules.shooter)));
      judged.score = POT_SCORE +
                     LEAVE_WEIGHT * judged.foreseen * Leave(outcome.after, rules.shooter) -
                     judged.problems;
      break;
    }
    case MoveType::NOT_SCORED:
      judged.score = -LEAVE_WEIGHT * Leave(outcome.after, rules.waiting);
      break;
  }
  return judged;
}

struct Candidate {
  Vec3 direction;
  float speed;
  float spin;  // follow (+) or draw (-), as a fraction of the cue's most
  float side;  // side spin, as a fraction of the cue's most
  bool safety;
  // A pot off the cushions, aimed again from what the copy showed: the ball and pocket it is
  // for, how many times it has been aimed, and the aim and miss (radians) of the time before.
  int ball = -1;
  int pocket = -1;
  int aimed = 0;
  float lastAim = 0.0f;
  float lastMiss = 0.0f;
};

// The cue's spin for a candidate, as the cue gives it: top and bottom about the axis across the
// shot (five times as strong as side spin), side about the vertical.
Vec3 SpinOf(const Candidate& c, const ShotPlanner::Situation& s) {
  const Vec3 right = Vec3(c.direction.z, 0.0f, -c.direction.x);  // up x forward
  const float fraction = std::clamp(c.speed / std::max(s.maxSpeed, 1e-3f), 0.0f, 1.0f);
  Vec3 spin = right * (c.spin * s.maxSpin * 5.0f * fraction);
  spin.y = -(c.side * s.maxSpin * fraction);
  return spin;
}

// Ends the copy of the table with the search, however the search ends.
struct TableLife {
  engine::Ref<PlanningTable> table;
  ~TableLife() {
    engine::Engine* running = engine::Engine::Current();
    if (running && table) running->Destroy(&table->sceneObject());
  }
};

// What the cue ball meets first going `direction` from where it stands, as straight lines off
// the cushions (the lines a ball's centre meets them on): the ball (-1 when it would come near
// a pocket or meet nothing within `cushions` cushions), how many cushions it took, where the
// cue ball's centre is as they touch, which way it is going then and how far it went.
struct Meeting {
  int ball = -1;
  int cushions = 0;
  Vec3 contact{0.0f};
  Vec3 heading{0.0f};
  float travelled = 0.0f;
};

Meeting FirstBallMet(const Layout& layout, Vec3 direction, int cushions) {
  Meeting meeting;
  Vec3 at = layout.position[0];
  for (meeting.cushions = 0; meeting.cushions <= cushions; ++meeting.cushions) {
    const float inf = 1e9f;
    const float tx = direction.x > 1e-6f    ? (CUSHION_X - at.x) / direction.x
                     : direction.x < -1e-6f ? (-CUSHION_X - at.x) / direction.x
                                            : inf;
    const float tz = direction.z > 1e-6f    ? (CUSHION_Z - at.z) / direction.z
                     : direction.z < -1e-6f ? (-CUSHION_Z - at.z) / direction.z
                                            : inf;
    const float wall = std::max(0.0f, std::min(tx, tz));
    float nearest = wall;
    for (int n = 1; n < PlanningTable::BALL_COUNT; ++n) {
      if (!layout.onTable[static_cast<std::size_t>(n)]) continue;
      const Vec3 to = Flat(layout.position[static_cast<std::size_t>(n)] - at);
      const float along = to.x * direction.x + to.z * direction.z;
      const float across2 = to.x * to.x + to.z * to.z - along * along;
      const float reach2 = 4.0f * R * R;
      if (along <= 0.0f || across2 >= reach2) continue;
      const float t = along - std::sqrt(reach2 - across2);
      if (t > 1e-4f && t < nearest) {
        nearest = t;
        meeting.ball = n;
      }
    }
    if (meeting.ball >= 0) {
      meeting.contact = at + direction * nearest;
      meeting.heading = direction;
      meeting.travelled += nearest;
      return meeting;
    }
    at = at + direction * wall;
    meeting.travelled += wall;
    for (const PocketAim& pocket : Pockets())
      if (FlatLength(pocket.point - at) < 0.12f) return Meeting{};
    if (tx < tz) direction.x *= -CUSHION_RETURN;
    else direction.z *= -CUSHION_RETURN;
    direction = FlatUnit(direction);
  }
  return Meeting{};
}

bool IsTarget(const std::vector<int>& targets, int ball) {
  return std::find(targets.begin(), targets.end(), ball) != targets.end();
}

// The pocket a ball struck at `meeting` runs into (it leaves along the line of the centres), by
// its place in Pockets(); -1 for none.
int PocketReached(const Layout& layout, const Meeting& meeting) {
  const Vec3 object = layout.position[static_cast<std::size_t>(meeting.ball)];
  const Vec3 run = FlatUnit(object - meeting.contact);
  for (std::size_t i = 0; i < Pockets().size(); ++i) {
    const PocketAim& pocket = Pockets()[i];
    const Vec3 to = Flat(pocket.point - object);
    const float along = to.x * run.x + to.z * run.z;
    const float across = std::fabs(to.x * run.z - to.z * run.x);
    if (along <= 0.0f || across > (pocket.corner ? 0.03f : 0.02f)) continue;
    if (DegreesBetween(run, pocket.out) > (pocket.corner ? CORNER_ENTRY : SIDE_ENTRY)) continue;
    if (PathClear(layout, object, pocket.point, 0, meeting.ball)) return static_cast<int>(i);
  }
  return -1;
}

// Every direction round the cue ball traced off up to two cushions, and cut into runs of
// directions that do the same: meet the same ball first off the same cushions (and send it into
// the same pocket, or none). Each run gives its middle; the widest runs, the surest, first.
struct Way {
  Vec3 direction;
  Meeting meeting;
  int pocket;
  int width;  // in rays
};

std::vector<Way> WaysRound(const Layout& layout, const std::vector<int>& targets) {
  constexpr int RAYS = 1440;
  const auto ray = [](int i) {
    const float a = 2.0f * PI * static_cast<float>(i) / RAYS;
    return Vec3(std::sin(a), 0.0f, std::cos(a));
  };
  std::vector<Way> ways;
  int start = 0;
  Meeting runMeeting;
  int runPocket = -1;
  const auto close = [&](int end) {
    if (end < start || !IsTarget(targets, runMeeting.ball)) return;
    const int middle = (start + end) / 2;
    Meeting m = FirstBallMet(layout, ray(middle), 2);
    if (m.ball != runMeeting.ball) return;
    ways.push_back({ray(middle), m, runPocket, end - start + 1});
  };
  for (int i = 0; i < RAYS; ++i) {
    const Meeting m = FirstBallMet(layout, ray(i), 2);
    const int pocket = m.ball >= 0 ? PocketReached(layout, m) : -1;
    if (i == 0 || m.ball != runMeeting.ball || m.cushions != runMeeting.cushions ||
        pocket != runPocket) {
      if (i > 0) close(i - 1);
      start = i;
      runMeeting = m;
      runPocket = pocket;
    }
  }
  close(RAYS - 1);
  std::stable_sort(ways.begin(), ways.end(),
                   [](const Way& x, const Way& y) { return x.width > y.width; });
  return ways;
}

// Off one or two cushions into a ball of its own that then runs into a pocket: struck hard
// enough for both runs and what the cushions take.
std::vector<Candidate> KickPots(const ShotPlanner::Situation& situation,
                                const std::vector<Way>& ways) {
  std::vector<Candidate> pots;
  for (const Way& way : ways) {
    if (way.pocket < 0 || way.meeting.cushions == 0) continue;
    const Vec3 object = situation.layout.position[static_cast<std::size_t>(way.meeting.ball)];
    PotLine line;
    line.cueDistance = way.meeting.travelled;
    line.objectDistance =
        FlatLength(Pockets()[static_cast<std::size_t>(way.pocket)].point - object);
    line.cut = DegreesBetween(way.meeting.heading, FlatUnit(object - way.meeting.contact));
    const float speed = PotSpeed(line) * (1.0f + 0.3f * static_cast<float>(way.meeting.cushions));
    pots.push_back({way.direction, std::clamp(speed, situation.minSpeed, situation.maxSpeed),
                    0.0f, 0.0f, false, way.meeting.ball, way.pocket});
  }
  return pots;
}

// Off one or two cushions to a ball it may hit, at two strengths.
std::vector<Candidate> Kicks(const ShotPlanner::Situation& situation,
                             const std::vector<Way>& ways) {
  std::vector<Candidate> kicks;
  for (float speed : {2.4f, 3.6f})
    for (const Way& way : ways)
      if (way.meeting.cushions > 0)
        kicks.push_back({way.direction, std::clamp(speed, situation.minSpeed, situation.maxSpeed),
                         0.0f, 0.0f, true});
  return kicks;
}

// Touch a ball of its own and send it (or the cue ball) to a cushion: full, and half a ball to
// either side, softly and a little firmer.
std::vector<Candidate> Safeties(const ShotPlanner::Situation& situation,
                                const std::vector<int>& targets) {
  const Layout& layout = situation.layout;
  std::vector<Candidate> safeties;
  for (int ball : targets) {
    const Vec3 toBall = Flat(layout.position[static_cast<std::size_t>(ball)] - layout.position[0]);
    const float distance = FlatLength(toBall);
    if (distance < 1e-4f) continue;
    const Vec3 full = toBall / distance;
    const float half = std::asin(std::min(1.0f, R / distance)) * 180.0f / PI;
    for (float speed : {1.2f + 0.6f * distance, 1.9f + 0.8f * distance})
      for (float angle : {0.0f, half, -half}) {
        // Only where the cue ball meets that ball first.
        if (FirstBallMet(layout, Turned(full, angle), 0).ball != ball) continue;
        safeties.push_back({Turned(full, angle),
                            std::clamp(speed, situation.minSpeed, situation.maxSpeed), -0.3f,
                            0.0f, true});
      }
  }
  return safeties;
}

// The ways of playing a pot that leave the cue ball somewhere else: stun, draw and follow, softer
// and firmer, and a touch of side off the cushions.
struct Variation {
  float speed;  // times the pot's own speed
  float spin;
  float side;
};
constexpr std::array<Variation, 12> POSITION_PLAY = {{{1.0f, -0.7f, 0.0f},
                                                      {1.0f, 0.6f, 0.0f},
                                                      {1.0f, -0.3f, 0.0f},
                                                      {0.75f, 0.0f, 0.0f},
                                                      {0.75f, -0.5f, 0.0f},
                                                      {1.4f, 0.0f, 0.0f},
                                                      {1.4f, -0.7f, 0.0f},
                                                      {1.4f, 0.6f, 0.0f},
                                                      {1.9f, -0.6f, 0.0f},
                                                      {1.9f, 0.3f, 0.0f},
                                                      {1.3f, 0.0f, 0.9f},
                                                      {1.3f, 0.0f, -0.9f}}};
// With few balls left, where the cue ball stops decides the run: more of them, finer.
constexpr std::array<Variation, 12> CLOSING_PLAY = {{{0.6f, -0.2f, 0.0f},
                                                     {0.9f, 0.3f, 0.0f},
                                                     {1.2f, -0.4f, 0.0f},
                                                     {1.2f, 0.3f, 0.0f},
                                                     {1.65f, -0.3f, 0.0f},
                                                     {1.65f, 0.6f, 0.0f},
                                                     {2.4f, -0.7f, 0.0f},
                                                     {2.4f, 0.0f, 0.0f},
                                                     {2.4f, 0.6f, 0.0f},
                                                     {3.0f, -0.4f, 0.0f},
                                                     {1.0f, -0.5f, 0.9f},
                                                     {1.0f, -0.5f, -0.9f}}};
constexpr std::size_t CLOSING_BALLS = 3;  // of its own, the 8 included

// With no shot found to try: straight at the nearest ball it may hit, or at the nearest ball.
Vec3 TowardsTheNearestBall(const Layout& layout, const std::vector<int>& targets) {
  std::vector<int> aimable = targets;
  if (aimable.empty())
    for (int n = 1; n < PlanningTable::BALL_COUNT; ++n)
      if (layout.onTable[static_cast<std::size_t>(n)]) aimable.push_back(n);
  Vec3 direction(0.0f, 0.0f, 1.0f);
  float nearest = 1e9f;
  for (int n : aimable) {
    const Vec3 to = Flat(layout.position[static_cast<std::size_t>(n)] - layout.position[0]);
    if (FlatLength(to) < nearest) {
      nearest = FlatLength(to);
      direction = FlatUnit(to);
    }
  }
  return direction;
}

// The search itself, one shot at a time: Next names the strike to play out on the copy, Record
// takes what the rules made of it. In stages:
//  1. each pot line struck at its own speed, the easiest first;
//  2. for the best few of those that pot, other speeds and spins, for what they leave;
//  3. the best of them checked against the arm's own error (a hair off line either side, a
//     little harder and softer): a shot is worth what it makes on average, so a pot that only
//     drops when struck perfectly, or that scratches when struck a hair off, counts for less;
//  4. with no pot worth playing: safeties, then kicks off the cushions when nothing legal was
//     found, checked the same way.
class Search {
 public:
  Search(const ShotPlanner::Situation& situation, const ShotPlanner::Settings& settings)
      : situation(situation), settings(settings) {
    const Layout& layout = situation.layout;
    targets = ShotPlanner::Targets(layout, situation.shooterGroup);
    lines = PotLines(layout, situation.shooterGroup);
    straight = lines.size();
    // Few straight pots: banks as well, after them.
    if (settings.safeties && lines.size() < 3)
      for (const PotLine& bank : BankLines(layout, situation.shooterGroup)) lines.push_back(bank);
    const std::size_t tried = std::min(lines.size(), static_cast<std::size_t>(settings.potLines));
    lines.resize(tried);
    for (const PotLine& line : lines)
      queue.push_back({line.aim, ClampSpeed(PotSpeed(line)), 0.0f, 0.0f, false});
  }

  int Simulated() const { return simulated; }

  // A shot to play out: the table it starts from and the strike.
  struct Play {
    const Layout* layout;
    Strike strike;
  };

  std::optional<Play> Next() {
    while (simulated < settings.budget) {
      switch (phase) {
        case Phase::POTS:
        case Phase::POSITION:
        case Phase::KICK_POTS:
        case Phase::SAFETIES:
        case Phase::KICKS:
          if (next < queue.size()) {
            pending = Pending::FRESH;
            current = queue[next++];
            return Play{&situation.layout, StrikeOf(current, 0.0f)};
          }
          QueueDone();
          break;
        case Phase::LOOKAHEAD:
          if (looking >= 0 && followNext < followQueue.size()) {
            pending = Pending::FOLLOW;
            return Play{&following.layout, StrikeOf(followQueue[followNext++], 0.0f)};
          }
          if (looking >= 0) LookedAhead();
          if (!LookAhead()) phase = Phase::CHECK_POTS;
          break;
        case Phase::CHECK_POTS:
        case Phase::CHECK_ESCAPES:
          if (checking >= 0 && checkPlays < Checks()) {
            pending = Pending::CHECK;
            return Play{&situation.layout,
                        StrikeOf(tried[static_cast<std::size_t>(checking)].candidate,
                                 CHECK_OFFSETS[static_cast<std::size_t>(checkPlays)])};
          }
          checking = NextToCheck();
          checkPlays = 0;
          if (checking < 0) ChecksDone();
          break;
        case Phase::DONE:
          return std::nullopt;
      }
    }
    return std::nullopt;
  }

  void Record(const PlanningTable::Outcome& outcome) {
    ++simulated;
    switch (pending) {
      case Pending::FRESH: {
        const Judged judged = Judge(situation, outcome);
        if (phase == Phase::KICK_POTS && !Pots(judged.verdict)) AimAgain(outcome);
        tried.push_back({current, judged.score, judged.score, judged.verdict, judged.score, 1,
                         false, Escaping(), false,
                         outcome.after, judged.shooterAfter, judged.waitingAfter,
                         judged.foreseen, judged.problems, phase});
        return;
      }
      case Pending::FOLLOW:
        bestFollow = std::max(bestFollow, Judge(following, outcome).score);
        return;
      case Pending::CHECK: {
        Tried& t = tried[static_cast<std::size_t>(checking)];
        t.total += Judge(situation, outcome).score;
        ++t.plays;
        if (++checkPlays == Checks()) t.checked = true;
        return;
      }
    }
  }

  // The best shot tried: by what it made on average where it was checked; one left unchecked
  // (the budget ran out first) is trusted a little less.
  std::optional<ShotPlanner::Decision> Best() const {
    const Tried* best = nullptr;
    for (const Tried& t : tried)
      if (!best || Value(t) > Value(*best)) best = &t;
    if (!best) return std::nullopt;
    ShotPlanner::Decision decision;
    decision.direction = best->candidate.direction;
    decision.speed = best->candidate.speed;
    decision.spin = SpinOf(best->candidate, situation);
    decision.score = Value(*best);
    decision.expected = best->verdict;
    decision.safety = best->candidate.safety;
    return decision;
  }

  const std::vector<int>& Targets() const { return targets; }

 private:
  enum class Phase {
    POTS,
    POSITION,
    LOOKAHEAD,
    CHECK_POTS,
    KICK_POTS,
    SAFETIES,
    KICKS,
    CHECK_ESCAPES,
    DONE
  };
  enum class Pending { FRESH, FOLLOW, CHECK };

  struct Tried {
    Candidate candidate;
    float score;  // struck as aimed, its leave looked into where it was
    float first;  // as the rules and the geometry first judged it
    MoveType verdict;
    float total;  // over every play of it: as aimed, and each check
    int plays;
    bool checked;
    bool escape;
    bool lookedAhead;
    Layout after;
    BallType shooterAfter, waitingAfter;
    float foreseen;
    float problems;
    Phase stage;  // where in the search it was tried
  };

  static constexpr float UNCHECKED_DOUBT = 60.0f;
  // Where the checks strike, in steps of the steadiness (and of the check's strength): a hair
  // off either side, then twice as far.
  static constexpr std::array<float, 4> CHECK_OFFSETS = {1.0f, -1.0f, 2.0f, -2.0f};

  // What the checks lost against the shot as aimed counts against it.
  static float Value(const Tried& t) {
    return t.checked ? t.score + t.total / static_cast<float>(t.plays) - t.first
                     : t.score - UNCHECKED_DOUBT;
  }

  // A pot off the cushions that missed is aimed again: the copy showed which way its ball went
  // off; a small turn tells how the miss follows the aim, and two aims by the secant between
  // the last two close in on the pocket.
  void AimAgain(const PlanningTable::Outcome& outcome) {
    constexpr int AIMS = 4;
    constexpr float PROBE = 0.004f;  // radians, about a quarter of a degree
    const Candidate& c = current;
    if (c.pocket < 0 || c.aimed + 1 >= AIMS || outcome.hitByCueBall.empty() ||
        outcome.hitByCueBall.front() != c.ball || FlatLength(outcome.firstRun) < 0.5f)
      return;
    const Vec3 object = situation.layout.position[static_cast<std::size_t>(c.ball)];
    const Vec3 wanted = FlatUnit(Pockets()[static_cast<std::size_t>(c.pocket)].point - object);
    const Vec3& run = outcome.firstRun;
    const float miss = std::atan2(run.x * wanted.z - run.z * wanted.x,
                                  run.x * wanted.x + run.z * wanted.z);
    const float aim = std::atan2(c.direction.x, c.direction.z);
    float nextAim = aim + PROBE;
    if (c.aimed > 0) {
      const float slope = (miss - c.lastMiss) / (aim - c.lastAim);
      if (!(std::fabs(slope) > 1e-3f)) return;
      nextAim = aim - miss / slope;
      if (std::fabs(nextAim - aim) > 0.05f) return;  // the trace was too far out to mend
    }
    Candidate again = c;
    again.direction = Vec3(std::sin(nextAim), 0.0f, std::cos(nextAim));
    again.aimed = c.aimed + 1;
    again.lastAim = aim;
    again.lastMiss = miss;
    queue.insert(queue.begin() + static_cast<std::ptrdiff_t>(next), again);
  }

  bool Escaping() const {
    return phase == Phase::KICK_POTS || phase == Phase::SAFETIES || phase == Phase::KICKS;
  }

  // The ways round the cue ball, traced once when first wanted.
  const std::vector<Way>& Ways() {
    if (!ways) ways = WaysRound(situation.layout, targets);
    return *ways;
  }

  int Checks() const {
    return std::clamp(settings.checks, 0, static_cast<int>(CHECK_OFFSETS.size()));
  }

  float ClampSpeed(float v) const { return std::clamp(v, situation.minSpeed, situation.maxSpeed); }

  // The candidate struck as aimed (0), or a hair off one side and a little harder (+1), the
  // other and a little softer (-1).
  Strike StrikeOf(const Candidate& c, float off) const {
    const Vec3 aim = Turned(c.direction, off * settings.steadiness);
    const float speed = ClampSpeed(c.speed * (1.0f + off * settings.checkStrength));
    return {aim * speed, SpinOf(c, situation)};
  }

  void Queue(std::vector<Candidate> more, Phase then) {
    queue = std::move(more);
    next = 0;
    phase = then;
  }

  float BestScore(bool escapes) const {
    float best = -1e9f;
    for (const Tried& t : tried)
      if (t.escape == escapes) best = std::max(best, t.score);
    return best;
  }

  void QueueDone() {
    switch (phase) {
      case Phase::POTS:
        if (settings.positionLines > 0 && BestScore(false) < settings.goodEnough) {
          Queue(PositionPlay(), Phase::POSITION);
          return;
        }
        phase = Phase::LOOKAHEAD;
        return;
      case Phase::POSITION:
        phase = Phase::LOOKAHEAD;
        return;
      case Phase::KICK_POTS:
        Queue(Safeties(situation, targets), Phase::SAFETIES);
        return;
      case Phase::SAFETIES: {
        // A safety that is legal as aimed spares the kicks (a pot off the cushions that is
        // legal as aimed is too fine a thing to count on).
        const bool legal = std::any_of(tried.begin(), tried.end(), [](const Tried& t) {
          return t.stage == Phase::SAFETIES && t.verdict != MoveType::FOUL &&
                 t.verdict != MoveType::LOSS;
        });
        if (!legal) {
          Queue(Kicks(situation, Ways()), Phase::KICKS);
          return;
        }
        phase = Phase::CHECK_ESCAPES;
        return;
      }
      case Phase::KICKS:
        phase = Phase::CHECK_ESCAPES;
        return;
      default:
        phase = Phase::DONE;
    }
  }

  void ChecksDone() {
    if (phase == Phase::CHECK_POTS) {
      float bestPot = -1e9f;
      for (const Tried& t : tried)
        if (Pots(t.verdict)) bestPot = std::max(bestPot, Value(t));
      // A pot worth more than leaving the table is played; else the ways out are tried.
      if (bestPot > 0.0f) {
        phase = Phase::DONE;
      } else if (settings.safeties) {
        Queue(KickPots(situation, Ways()), Phase::KICK_POTS);
      } else if (straight == 0) {
        Queue(Kicks(situation, Ways()), Phase::KICKS);
      } else {
        phase = Phase::DONE;
      }
      return;
    }
    phase = Phase::DONE;
  }

  // The next shot to check, the best unchecked first; none once the best checked one is worth
  // more than any unchecked one could be, or enough have been checked.
  int NextToCheck() const {
    if (Checks() == 0 || (settings.steadiness <= 0.0f && settings.checkStrength <= 0.0f))
      return -1;
    const bool escapes = phase == Phase::CHECK_ESCAPES;
    int best = -1, checks = 0;
    float bestChecked = -1e9f;
    for (std::size_t i = 0; i < tried.size(); ++i) {
      const Tried& t = tried[i];
      if (t.escape != escapes) continue;
      if (t.checked) {
        ++checks;
        bestChecked = std::max(bestChecked, Value(t));
        continue;
      }
      const bool worth = escapes ? t.verdict != MoveType::FOUL && t.verdict != MoveType::LOSS
                                 : Pots(t.verdict);
      if (worth && (best < 0 || t.score > tried[static_cast<std::size_t>(best)].score))
        best = static_cast<int>(i);
    }
    if (best < 0 || checks >= settings.checkTop) return -1;
    if (bestChecked >= tried[static_cast<std::size_t>(best)].score) return -1;
    return best;
  }

  // Looks into what the best pot not yet looked into leaves: its next pots played out from
  // where it leaves the balls. False once the best pot has been looked into, or enough have.
  bool LookAhead() {
    if (lookedInto >= settings.lookahead) return false;
    int best = -1;
    for (std::size_t i = 0; i < tried.size(); ++i) {
      const Tried& t = tried[i];
      if (t.escape || !Pots(t.verdict)) continue;
      if (best < 0 || t.score > tried[static_cast<std::size_t>(best)].score)
        best = static_cast<int>(i);
    }
    if (best < 0) return false;
    const Tried& t = tried[static_cast<std::size_t>(best)];
    if (t.lookedAhead || t.verdict == MoveType::WIN) return false;
    looking = best;
    following = situation;
    following.layout = t.after;
    following.shooterGroup = t.shooterAfter;
    following.waitingGroup = t.waitingAfter;
    std::vector<PotLine> next = PotLines(t.after, t.shooterAfter);
    if (next.size() > static_cast<std::size_t>(settings.followLines))
      next.resize(static_cast<std::size_t>(settings.followLines));
    followQueue.clear();
    for (const PotLine& line : next)
      followQueue.push_back({line.aim, ClampSpeed(PotSpeed(line)), 0.0f, 0.0f, false});
    followNext = 0;
    bestFollow = -1e9f;
    return true;
  }

  // A pot whose next pot drops is worth half its leave, and the rest by what that one leaves; a
  // pot after which nothing drops, none.
  void LookedAhead() {
    Tried& t = tried[static_cast<std::size_t>(looking)];
    float leave = 0.0f;
    if (bestFollow >= WIN_SCORE) leave = 1.0f;
    else if (bestFollow >= POT_SCORE)
      leave = 0.5f + 0.5f * std::clamp((bestFollow - POT_SCORE) / LEAVE_WEIGHT, 0.0f, 1.0f);
    t.score = POT_SCORE + LEAVE_WEIGHT * t.foreseen * leave - t.problems;
    t.lookedAhead = true;
    looking = -1;
    ++lookedInto;
  }

  // Other speeds and spins of the lines that potted, the best few lines.
  std::vector<Candidate> PositionPlay() const {
    std::vector<const Tried*> potted;
    for (const Tried& t : tried)
      if (Pots(t.verdict)) potted.push_back(&t);
    std::stable_sort(potted.begin(), potted.end(),
                     [](const Tried* a, const Tried* b) { return a->score > b->score; });
    if (potted.size() > static_cast<std::size_t>(settings.positionLines))
      potted.resize(static_cast<std::size_t>(settings.positionLines));
    std::vector<Candidate> more;
    for (const Tried* t : potted)
      for (const Variation& v : POSITION_PLAY)
        more.push_back({t->candidate.direction, ClampSpeed(t->candidate.speed * v.speed), v.spin,
                        v.side, false});
    if (targets.size() + (situation.shooterGroup == BallType::EIGHT ? 0 : 1) <= CLOSING_BALLS)
      for (const Tried* t : potted)
        for (const Variation& v : CLOSING_PLAY)
          more.push_back({t->candidate.direction, ClampSpeed(t->candidate.speed * v.speed),
                          v.spin, v.side, false});
    return more;
  }

  const ShotPlanner::Situation& situation;
  const ShotPlanner::Settings& settings;
  std::vector<int> targets;
  std::vector<PotLine> lines;
  std::size_t straight = 0;  // straight pot lines found, banks aside
  std::optional<std::vector<Way>> ways;
  Phase phase = Phase::POTS;
  std::vector<Candidate> queue;
  std::size_t next = 0;
  Candidate current{};
  std::vector<Tried> tried;
  Pending pending = Pending::FRESH;
  int checking = -1;  // the shot being checked, by its place in `tried`
  int checkPlays = 0;
  int looking = -1;  // the shot whose leave is being looked into
  int lookedInto = 0;
  ShotPlanner::Situation following;  // the table it leaves
  std::vector<Candidate> followQueue;
  std::size_t followNext = 0;
  float bestFollow = -1e9f;
  int simulated = 0;
};

}  // namespace

// A pro's arm is steady: it strikes the line it chose, and trying each pot again a hair off line
// covers the little by which its copy of the table and the match may part. A club player's arm
// shakes by up to a quarter of a degree and 4 % of the strength, drawn for each shot.
ShotPlanner::Settings ShotPlanner::For(AiLevel level) {
  switch (level) {
    case AiLevel::PRO:
      return {.budget = 170,
               .potLines = 14,
               .positionLines = 3,
               .checkTop = 8,
               .checks = 4,
               .lookahead = 10,
               .followLines = 3,
               .safeties = true,
               .goodEnough = POT_SCORE + 0.8f * LEAVE_WEIGHT,
               .aimErrorDegrees = 0.0f,
               .strengthError = 0.0f,
               .steadiness = 0.2f,
               .checkStrength = 0.03f};
    case AiLevel::CLUB:
      return {.budget = 10,
               .potLines = 4,
               .positionLines = 0,
               .checkTop = 2,
               .checks = 2,
               .safeties = false,
               .goodEnough = POT_SCORE,
               .aimErrorDegrees = 0.25f,
               .strengthError = 0.04f,
               .steadiness = 0.4f,
               .checkStrength = 0.04f};
    case AiLevel::BEGINNER:
      break;
  }
  return {};
}

std::vector<int> ShotPlanner::Targets(const Layout& layout, BallType group) {
  std::vector<int> targets;
  for (int n = 1; n < PlanningTable::BALL_COUNT; ++n) {
    if (!layout.onTable[static_cast<std::size_t>(n)]) continue;
    const BallType type = BallTypeOfNumber(n);
    const bool mine = group == BallType::UNKNOWN ? type != BallType::EIGHT : type == group;
    if (mine) targets.push_back(n);
  }
  return targets;
}

float ShotPlanner::BestPotChance(const Layout& layout, BallType group) {
  const std::vector<PotLine> lines = PotLines(layout, group);
  return lines.empty() ? 0.0f : lines.front().chance;
}

std::optional<Vec3> ShotPlanner::PlaceCueBall(const Situation& situation,
                                              const engine::Bounds& area) {
  const Layout& layout = situation.layout;
  const Vec3 lo = area.Min(), hi = area.Max();
  const auto free = [&](const Vec3& spot) {
    if (spot.x < lo.x || spot.x > hi.x || spot.z < lo.z || spot.z > hi.z) return false;
    for (int n = 1; n < PlanningTable::BALL_COUNT; ++n)
      if (layout.onTable[static_cast<std::size_t>(n)] &&
          FlatLength(layout.position[static_cast<std::size_t>(n)] - spot) < 2.0f * R * 1.2f)
        return false;
    return true;
  };
  std::optional<Vec3> best;
  float bestChance = 0.0f;
  const std::vector<int> targets = Targets(layout, situation.shooterGroup);
  for (int ball : targets) {
    const Vec3 object = layout.position[static_cast<std::size_t>(ball)];
    for (const PocketAim& pocket : Pockets()) {
      const Vec3 run = FlatUnit(pocket.point - object);
      const Vec3 ghost = object - run * (2.0f * R);
      for (float distance : {0.2f, 0.35f, 0.55f}) {
        // A slight angle leaves the cue ball somewhere to go after the pot.
        for (float angle : {0.0f, 12.0f, -12.0f, 25.0f, -25.0f}) {
          Vec3 spot = ghost - Turned(run, angle) * distance;
          spot.y = area.center.y;
          if (!free(spot)) continue;
          auto line = LineInto(layout, spot, ball, pocket);
          if (line && line->chance > bestChance) {
            bestChance = line->chance;
            best = spot;
          }
        }
      }
    }
  }
  if (best) return best;
  // No pot from anywhere: close to a ball of its own with nothing between, so that at least
  // the first ball met is a legal one.
  for (int ball : targets) {
    const Vec3 object = layout.position[static_cast<std::size_t>(ball)];
    for (int step = 0; step < 12; ++step) {
      const float a = 2.0f * PI * static_cast<float>(step) / 12.0f;
      Vec3 spot = object + Vec3(std::sin(a), 0.0f, std::cos(a)) * 0.3f;
      spot.y = area.center.y;
      if (!free(spot)) continue;
      Layout from = layout;
      from.position[0] = spot;
      from.onTable[0] = true;
      if (FirstBallMet(from, FlatUnit(object - spot), 0).ball == ball) return spot;
    }
  }
  return std::nullopt;
}

engine::Sequence ShotPlanner::DecideCo(Situation situation, Settings settings, Decision& decision,
                                       double sliceSeconds, std::function<void()> eachFrame) {
  using Clock = std::chrono::steady_clock;
  decision = Decision{};
  Search search(situation, settings);

  const Clock::time_point begun = Clock::now();
  Clock::time_point sliceStart = begun;
  double spent = 0.0;
  TableLife life{engine::Ref<PlanningTable>(&PlanningTable::Create(situation.ballRules))};
  // Making the copy is a slice's work of its own.
  if (sliceSeconds > 0.0) {
    spent += std::chrono::duration<double>(Clock::now() - sliceStart).count();
    if (eachFrame) eachFrame();
    co_await engine::NextFrame();
    sliceStart = Clock::now();
  }

  while (life.table) {
    const std::optional<Search::Play> play = search.Next();
    if (!play) break;
    life.table->Start(*play->layout, play->strike);
    while (life.table && !life.table->Advance(STEPS_PER_LOOK)) {
      if (sliceSeconds <= 0.0) continue;
      const Clock::time_point now = Clock::now();
      if (std::chrono::duration<double>(now - sliceStart).count() < sliceSeconds) continue;
      spent += std::chrono::duration<double>(now - sliceStart).count();
      if (eachFrame) eachFrame();
      co_await engine::NextFrame();
      sliceStart = Clock::now();
    }
    if (!life.table) break;
    search.Record(life.table->Result());
  }
  if (const std::optional<Decision> best = search.Best()) {
    decision = *best;
  } else {
    decision.direction = TowardsTheNearestBall(situation.layout, search.Targets());
    decision.speed = std::clamp(2.0f, situation.minSpeed, situation.maxSpeed);
  }
  decision.simulated = search.Simulated();
  spent += std::chrono::duration<double>(Clock::now() - sliceStart).count();
  decision.computeSeconds = spent;
}
