#include "players/ShotPlanner.h"

#include "match/CheckMove.h"
#include "match/TableBody.h"
#include "match/Turn.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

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
constexpr float MAX_CUT_DEGREES = 75.0f;
// How many physics steps a slice plays before it looks at the clock.
constexpr int STEPS_PER_LOOK = 5;

// Scores of a shot's verdict; what it leaves adds up to LEAVE_WEIGHT more (or less).
constexpr float WIN_SCORE = 1000.0f;
constexpr float LOSS_SCORE = -1000.0f;
constexpr float FOUL_SCORE = -400.0f;
constexpr float POT_SCORE = 200.0f;
constexpr float LEAVE_WEIGHT = 100.0f;

Vec3 Flat(Vec3 v) {
  v.y = 0.0f;
  return v;
}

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

std::optional<PotLine> LineInto(const Layout& layout, const Vec3& cue, int ball,
                                const PocketAim& pocket) {
  const Vec3 object = layout.position[static_cast<std::size_t>(ball)];
  const Vec3 toPocket = Flat(pocket.point - object);
  const float objectDistance = FlatLength(toPocket);
  if (objectDistance < 1e-4f) return std::nullopt;
  const Vec3 run = toPocket / objectDistance;
  // A pocket takes a ball that comes at it from in front, a side pocket only nearly square on.
  const float entry = DegreesBetween(run, pocket.out);
  if (entry > (pocket.corner ? 55.0f : 40.0f)) return std::nullopt;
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

// `p` mirrored in cushion `c` (0: +x, 1: -x, 2: +z, 3: -z).
Vec3 Mirrored(const Vec3& p, int c) {
  switch (c) {
    case 0: return Vec3(2 * CUSHION_X - p.x, p.y, p.z);
    case 1: return Vec3(-2 * CUSHION_X - p.x, p.y, p.z);
    case 2: return Vec3(p.x, p.y, 2 * CUSHION_Z - p.z);
    default: return Vec3(p.x, p.y, -2 * CUSHION_Z - p.z);
  }
}

// A bank: the object ball sent off cushion `c` into the pocket, aimed at the pocket's mirror
// image. Worth less than a straight pot of the same length; the copy of the table tells.
std::optional<PotLine> BankInto(const Layout& layout, const Vec3& cue, int ball,
                                const PocketAim& pocket, int c) {
  const Vec3 object = layout.position[static_cast<std::size_t>(ball)];
  const Vec3 image = Mirrored(pocket.point, c);
  const Vec3 toImage = Flat(image - object);
  const float length = FlatLength(toImage);
  if (length < 1e-3f) return std::nullopt;
  const Vec3 run = toImage / length;
  // Where it meets the cushion: well away from the pockets' jaws.
  const float along = c < 2 ? (((c == 0 ? CUSHION_X : -CUSHION_X) - object.x) / run.x)
                            : (((c == 2 ? CUSHION_Z : -CUSHION_Z) - object.z) / run.z);
  if (!(along > 0.0f) || along > length) return std::nullopt;
  const Vec3 bounce = object + run * along;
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
};

Judged Judge(const ShotPlanner::Situation& situation, const PlanningTable::Outcome& outcome) {
  Turn turn(engine::Ref<Participant>(), false);
  for (int n : outcome.hitByCueBall) turn.AddToBallsHitByCueBall(n);
  for (int n : outcome.cushioned) turn.AddToCushionedBalls(n);
  for (int n : outcome.pocketed) turn.AddToPocketedBalls(n);
  turn.SetBallsHitRailsAfterContact(outcome.railsAfterContact);
  PlannedRules rules(situation.shooterGroup, situation.waitingGroup, outcome.after);
  const MoveType verdict = CheckMove(turn, rules);
  switch (verdict) {
    case MoveType::WIN:
      return {WIN_SCORE, verdict};
    case MoveType::LOSS:
      return {LOSS_SCORE, verdict};
    case MoveType::FOUL:
      return {FOUL_SCORE, verdict};
    case MoveType::SCORED:
      return {POT_SCORE + LEAVE_WEIGHT * ShotPlanner::BestPotChance(outcome.after, rules.shooter),
              verdict};
    case MoveType::NOT_SCORED:
      break;
  }
  return {-LEAVE_WEIGHT * ShotPlanner::BestPotChance(outcome.after, rules.waiting), verdict};
}

struct Candidate {
  Vec3 direction;
  float speed;
  float spin;  // follow (+) or draw (-), as a fraction of the cue's most
  bool safety;
};

// The cue's spin for a candidate: about the axis across the shot, as the cue's own top and
// bottom spin (five times its side spin).
Vec3 SpinOf(const Candidate& c, const ShotPlanner::Situation& s) {
  const Vec3 right = Vec3(c.direction.z, 0.0f, -c.direction.x);  // up x forward
  const float fraction = std::clamp(c.speed / std::max(s.maxSpeed, 1e-3f), 0.0f, 1.0f);
  return right * (c.spin * s.maxSpin * 5.0f * fraction);
}

// Ends the copy of the table with the search, however the search ends.
struct TableLife {
  engine::Ref<PlanningTable> table;
  ~TableLife() {
    engine::Engine* running = engine::Engine::Current();
    if (running && table) running->Destroy(&table->sceneObject());
  }
};

// Aims that send the cue ball off one cushion to `ball`: the ball mirrored in each cushion's
// line (the ball's centre runs a radius inside the nose).
std::vector<Vec3> KickAims(const Layout& layout, int ball) {
  const Vec3 cue = layout.position[0];
  const Vec3 target = layout.position[static_cast<std::size_t>(ball)];
  std::vector<Vec3> aims;
  for (int c = 0; c < 4; ++c) aims.push_back(FlatUnit(Mirrored(target, c) - cue));
  return aims;
}

// The shots worth trying, in the order they are tried: the pots (easiest first, then other
// strengths and spins of the easiest), then safeties, then the ways off the cushions. `potting`
// and `kicking` mark where the safeties and the kicks begin.
struct ShotList {
  std::vector<Candidate> candidates;
  std::vector<int> targets;
  std::size_t potting = 0;
  std::size_t kicking = 0;
};

ShotList ShotsWorthTrying(const ShotPlanner::Situation& situation,
                          const ShotPlanner::Settings& settings) {
  ShotList list;
  const Layout& layout = situation.layout;
  const auto clampSpeed = [&](float v) {
    return std::clamp(v, situation.minSpeed, situation.maxSpeed);
  };
  std::vector<Candidate>& candidates = list.candidates;
  std::vector<PotLine> lines = PotLines(layout, situation.shooterGroup);
  // Few straight pots: banks as well, after them.
  if (settings.safeties && lines.size() < 3)
    for (const PotLine& bank : BankLines(layout, situation.shooterGroup)) lines.push_back(bank);
  const std::size_t tried = std::min(lines.size(), static_cast<std::size_t>(settings.potLines));
  for (std::size_t i = 0; i < tried; ++i)
    candidates.push_back({lines[i].aim, clampSpeed(PotSpeed(lines[i])), 0.0f, false});
  if (settings.variations) {
    for (std::size_t i = 0; i < std::min<std::size_t>(tried, 6); ++i) {
      const float speed = PotSpeed(lines[i]);
      candidates.push_back({lines[i].aim, clampSpeed(speed), 0.6f, false});
      candidates.push_back({lines[i].aim, clampSpeed(speed), -0.6f, false});
      candidates.push_back({lines[i].aim, clampSpeed(speed * 1.6f), 0.0f, false});
    }
  }
  list.potting = candidates.size();
  list.targets = ShotPlanner::Targets(layout, situation.shooterGroup);
  const std::vector<int>& targets = list.targets;
  if (settings.safeties) {
    // Touch a ball of its own and send it (or the cue ball) to a cushion, softly.
    for (int ball : targets) {
      const Vec3 toBall = Flat(layout.position[static_cast<std::size_t>(ball)] - layout.position[0]);
      const float distance = FlatLength(toBall);
      if (distance < 1e-4f) continue;
      const Vec3 full = toBall / distance;
      // Half a ball to either side is a thin contact.
      const float half = std::asin(std::min(1.0f, R / distance)) * 180.0f / PI;
      for (float angle : {0.0f, half, -half})
        candidates.push_back(
            {Turned(full, angle), clampSpeed(0.9f + 0.6f * distance), -0.3f, true});
    }
  }
  list.kicking = lines.empty() ? list.potting : candidates.size();
  // Off a cushion to each ball it may hit: when nothing pots straight, and for a pro whose
  // safeties found nothing legal.
  if (lines.empty() || settings.safeties)
    for (float turn : {0.0f, 1.2f, -1.2f})
      for (int ball : targets)
        for (const Vec3& aim : KickAims(layout, ball))
          candidates.push_back({Turned(aim, turn), clampSpeed(2.6f), 0.0f, true});

  return list;
}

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

}  // namespace

// A pro's arm is steady: it strikes the line it chose, and trying each pot again a hair off line
// covers the little by which its copy of the table and the match may part. A club player's arm
// shakes by up to a quarter of a degree and 4 % of the strength, drawn for each shot.
ShotPlanner::Settings ShotPlanner::For(AiLevel level) {
  switch (level) {
    case AiLevel::PRO:
      return {.budget = 80,
               .potLines = 14,
               .variations = true,
               .safeties = true,
               .goodEnough = POT_SCORE + 0.75f * LEAVE_WEIGHT,
               .aimErrorDegrees = 0.0f,
               .strengthError = 0.0f,
               .steadiness = 0.15f};
    case AiLevel::CLUB:
      return {.budget = 10,
               .potLines = 4,
               .variations = false,
               .safeties = false,
               .goodEnough = POT_SCORE,
               .aimErrorDegrees = 0.25f,
               .strengthError = 0.04f,
               .steadiness = 0.4f};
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
  std::optional<Vec3> best;
  float bestChance = 0.0f;
  for (int ball : Targets(layout, situation.shooterGroup)) {
    const Vec3 object = layout.position[static_cast<std::size_t>(ball)];
    for (const PocketAim& pocket : Pockets()) {
      const Vec3 run = FlatUnit(pocket.point - object);
      const Vec3 ghost = object - run * (2.0f * R);
      for (float distance : {0.2f, 0.35f, 0.55f}) {
        // A slight angle leaves the cue ball somewhere to go after the pot.
        for (float angle : {0.0f, 12.0f, -12.0f, 25.0f, -25.0f}) {
          Vec3 spot = ghost - Turned(run, angle) * distance;
          spot.y = area.center.y;
          const Vec3 lo = area.Min(), hi = area.Max();
          if (spot.x < lo.x || spot.x > hi.x || spot.z < lo.z || spot.z > hi.z) continue;
          bool free = true;
          for (int n = 1; n < PlanningTable::BALL_COUNT && free; ++n)
            if (layout.onTable[static_cast<std::size_t>(n)] &&
                FlatLength(layout.position[static_cast<std::size_t>(n)] - spot) < 2.0f * R * 1.2f)
              free = false;
          if (!free) continue;
          auto line = LineInto(layout, spot, ball, pocket);
          if (line && line->chance > bestChance) {
            bestChance = line->chance;
            best = spot;
          }
        }
      }
    }
  }
  return best;
}

engine::Sequence ShotPlanner::DecideCo(Situation situation, Settings settings, Decision& decision,
                                       double sliceSeconds, std::function<void()> eachFrame) {
  using Clock = std::chrono::steady_clock;
  decision = Decision{};
  const Layout& layout = situation.layout;
  const auto clampSpeed = [&](float v) {
    return std::clamp(v, situation.minSpeed, situation.maxSpeed);
  };

  const ShotList shots = ShotsWorthTrying(situation, settings);
  const std::vector<Candidate>& candidates = shots.candidates;
  const std::vector<int>& targets = shots.targets;
  const std::size_t potting = shots.potting;
  const std::size_t kicking = shots.kicking;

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

  bool found = false;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (decision.simulated >= settings.budget || !life.table) break;
    // Safeties and kicks only when no pot was found.
    if (i == potting && found &&
        (decision.expected == MoveType::SCORED || decision.expected == MoveType::WIN))
      break;
    if (i == kicking && found && decision.expected != MoveType::FOUL &&
        decision.expected != MoveType::LOSS)
      break;
    const Candidate& c = candidates[i];
    // A shot that pots is tried again a little off either side: the score is what it makes on
    // average, so a pot that only drops when struck perfectly counts for less.
    float total = 0.0f;
    int plays = 0;
    MoveType verdict = MoveType::NOT_SCORED;
    for (float side : {0.0f, 1.0f, -1.0f}) {
      if (plays > 0 && (settings.steadiness <= 0.0f ||
                        (verdict != MoveType::SCORED && verdict != MoveType::WIN)))
        break;
      if (plays > 0 && decision.simulated >= settings.budget) break;
      // Off to one side and a little harder, off to the other and a little softer.
      const Vec3 aim = Turned(c.direction, side * settings.steadiness);
      const float speed = c.speed * (1.0f + side * settings.strengthError);
      life.table->Start(layout, {aim * speed, SpinOf(c, situation)});
      ++decision.simulated;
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
      const Judged judged = Judge(situation, life.table->Result());
      if (plays == 0) verdict = judged.verdict;
      total += judged.score;
      ++plays;
    }
    if (!life.table || plays == 0) break;
    const float score = total / static_cast<float>(plays);
    if (!found || score > decision.score) {
      found = true;
      decision.direction = c.direction;
      decision.speed = c.speed;
      decision.spin = SpinOf(c, situation);
      decision.score = score;
      decision.expected = verdict;
      decision.safety = c.safety;
    }
    if (decision.score >= settings.goodEnough) break;
  }
  if (!found) {
    decision.direction = TowardsTheNearestBall(layout, targets);
    decision.speed = clampSpeed(2.0f);
  }
  spent += std::chrono::duration<double>(Clock::now() - sliceStart).count();
  decision.computeSeconds = spent;
}
