#include "players/ComputerTurn.h"

#include "match/Ball.h"
#include "match/PoolManager.h"
#include "match/Table.h"
#include "match/TableBody.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "players/CueController.h"
#include "players/Player.h"
#include "players/Player_AI.h"
#include "players/ShotPlanner.h"

#include <cmath>
#include <cstdlib>

namespace {

// The tag is read on the collider's own object, while the Ball may sit on a parent of it.
Ball* BallOf(const engine::RaycastHit& hit) {
  engine::Collider* collider = hit.collider.get();
  if (!collider || !collider->sceneObject().CompareTag("Ball")) return nullptr;
  return collider->sceneObject().GetComponentInParent<Ball>();
}

bool HitsPocketDetector(const engine::RaycastHit& hit) {
  engine::Collider* collider = hit.collider.get();
  return collider && collider->sceneObject().CompareTag(Player_AI::POCKET_DETECTOR_TAG);
}

// A ball the planner counts: at the cloth's height within the rails, the pockets' mouths and
// jaws included (a ball resting in a jaw is in play). A ball put away under the table is not.
bool OnTheCloth(const engine::Vec3& p) {
  const float x = TableBody::PLAY_LENGTH * 0.5f + TableBody::CUSHION_DEPTH;
  const float z = TableBody::PLAY_WIDTH * 0.5f + TableBody::CUSHION_DEPTH;
  return std::fabs(p.x) <= x && std::fabs(p.z) <= z && p.y > 0.0f && p.y < 0.1f;
}

// The table as `player` finds it, for the planner.
ShotPlanner::Situation SituationOf(const PoolManager& match, const Player& player) {
  ShotPlanner::Situation s;
  for (int n = 0; n < PlanningTable::BALL_COUNT; ++n) {
    const Ball* ball = match.GetBall(n);
    const auto i = static_cast<std::size_t>(n);
    if (!ball) continue;
    s.layout.position[i] = ball->transform().position();
    s.layout.onTable[i] = !match.IsBallPocketed(*ball) && OnTheCloth(s.layout.position[i]);
  }
  s.shooterGroup = player.ballType();
  if (const Participant* other = match.GetOtherPlayer(player)) s.waitingGroup = other->ballType();
  if (const ::CueController* cue = player.CueController()) {
    s.minSpeed = cue->MinStrength();
    s.maxSpeed = cue->MaxStrength();
    s.maxSpin = cue->MaxSpin();
  }
  if (const Ball* cueBall = match.CueBall()) {
    s.ballRules.stopSpeed = cueBall->stopThreshold;
    s.ballRules.stopSpin = cueBall->stopThresholdAngular;
    s.ballRules.railDamping = cueBall->railDamping;
  }
  return s;
}

// BAIZE_REPORT_DECISIONS=1 prints each decision's level, shots tried and wall time on standard
// error (the ladder reads them).
void ReportDecision(AiLevel level, const ShotPlanner::Decision& decision) {
  static const bool wanted = std::getenv("BAIZE_REPORT_DECISIONS") != nullptr;
  if (!wanted) return;
  engine::Log::Info(engine::Str("decision: ", NameOf(level), " | shots ", decision.simulated,
                                " | seconds ", decision.computeSeconds, " | expects ",
                                ToString(decision.expected), decision.safety ? " | safety" : ""));
}

}  // namespace

engine::Sequence ComputerTurn::TurnCo(PoolManager& poolManager, bool isBreak) {
  if (isBreak) {
    // The break goes where the cue already points: at the rack, from the cue's first start.
    co_await engine::Seconds(2.0f);
    TakeShot(engine::Random::Range(0.8f, 1.0f));
    co_return;
  }
  engine::Ref<PoolManager> match(poolManager);
  if (const AiLevel level = AiLevelFor(player); level != AiLevel::BEGINNER) {
    co_await PlannedTurnCo(poolManager, level);
    co_return;
  }
  co_await engine::Seconds(1.0f);
  if (!match) co_return;
  co_await FindTargetCo(*match);
  co_await engine::Seconds(1.0f);
  TakeShot(engine::Random::Range(0.4f, 0.6f));
}

void ComputerTurn::TakeShot(float strength) {
  ::CueController* cue = player.CueController();
  if (cue) {
    // Strength is a fraction of the cue's own range: with limits 0.3 and 4.8, a strength of 0.5
    // gives 0.3 + 4.5 * 0.5 = 2.55.
    const float speed = cue->MinStrength() + (cue->MaxStrength() - cue->MinStrength()) * strength;
    cue->HitCueBall(cue->Forward() * speed, engine::Vec3(0.0f));
  }
  player.EndTurn(false);
}

bool ComputerTurn::IsCandidate(const PoolManager& poolManager, const Ball& ball) const {
  if (player.ballType() != BallType::UNKNOWN) return poolManager.IsBallAllowed(player, ball);
  const std::vector<int> pocketed = poolManager.PocketedBalls();
  const std::size_t solids = poolManager.GetBallsOfType(pocketed, BallType::SOLID).size();
  const std::size_t stripes = poolManager.GetBallsOfType(pocketed, BallType::STRIPED).size();
  if (solids > stripes) return ball.Type() == BallType::SOLID;
  if (stripes > solids) return ball.Type() == BallType::STRIPED;
  return poolManager.IsBallAllowed(player, ball);
}

engine::Sequence ComputerTurn::FindTargetCo(PoolManager& poolManager) {
  engine::Ref<PoolManager> match(poolManager);
  engine::Ref<Ball> cueBall(poolManager.CueBall());
  if (!cueBall) co_return;
  const float radius = cueBall->Radius();
  float totalAngleRotated = 0.0f;
  int roundTripCount = 0;
  int rotationDir = 1;
  if (engine::Random::Range(0, 2) == 0) rotationDir = -1;
  shouldFindTarget = true;

  while (shouldFindTarget) {
    ::CueController* cue = player.CueController();
    if (!cue || !cueBall || !match) co_return;
    // Set afresh each frame, so the accuracy speed lasts only while a candidate is on the line.
    cueRotationSpeed = cueRotationSpeedNormal;

    engine::RaycastHit hit;
    const engine::Vec3 centre = cueBall->transform().position();
    if (engine::Physics::SphereCast(centre, radius, cue->Forward(), hit, CUE_CAST_DISTANCE)) {
      if (Ball* ball = BallOf(hit)) {
        // After two full turns the first ball of any kind on the line is taken.
        if (roundTripCount == 2) co_return;
        if (IsCandidate(*match, *ball)) {
          cueRotationSpeed = cueRotationSpeedAccuracy;
          // In the second turn the first candidate is taken without looking at pockets.
          if (roundTripCount == 1) co_return;
          engine::RaycastHit run;
          // The struck ball leaves along the line of centres, against the surface normal, so a
          // cast as wide as the ball from the contact point stands for its run.
          if (engine::Physics::SphereCast(hit.point, radius, -hit.normal, OBJECT_CAST_DISTANCE,
                                          engine::Physics::kDefaultRaycastLayers, true, run) &&
              HitsPocketDetector(run))
            co_return;
        }
      }
    }

    const float a = engine::Time::deltaTime * cueRotationSpeed;
    cue->RotateCue(a * static_cast<float>(rotationDir));
    // The total grows whichever way the cue turns: at 90 degrees and 60 frames per second a step
    // is 1.5 degrees, a full turn 240 frames.
    totalAngleRotated += a;
    if (totalAngleRotated >= 360.0f) {
      totalAngleRotated = 0.0f;
      ++roundTripCount;
    }
    co_await engine::EndOfFrame();
  }
}

// ---- Above a beginner: the shot decided on a copy of the table ----

engine::Sequence ComputerTurn::PlannedTurnCo(PoolManager& poolManager, AiLevel level) {
  engine::Ref<PoolManager> match(poolManager);
  const ShotPlanner::Settings settings = ShotPlanner::For(level);
  // The arm's error for this shot, drawn as the turn starts: the same turn of a seed draws the
  // same, however long the decision takes.
  const float aimError = engine::Random::Range(-1.0f, 1.0f) * settings.aimErrorDegrees;
  const float strengthError = engine::Random::Range(-1.0f, 1.0f) * settings.strengthError;

  // In the window the decision is spread over frames, and the cue turns meanwhile as the
  // beginner's does while it looks; headless it is made at once.
  engine::Engine* running = engine::Engine::Current();
  const double slice = running && !running->headless() ? DECISION_SLICE_SECONDS : 0.0;
  const int rotationDir = (player.CueController() &&
                           player.CueController()->Forward().x >= 0.0f) ? 1 : -1;
  auto turnWhileThinking = [this, rotationDir] {
    if (::CueController* cue = player.CueController())
      cue->RotateCue(engine::Time::deltaTime * cueRotationSpeedAccuracy *
                     static_cast<float>(rotationDir));
  };
  ShotPlanner::Decision decision;
  co_await ShotPlanner::DecideCo(SituationOf(*match, player), settings, decision, slice,
                                 turnWhileThinking);
  ReportDecision(level, decision);
  if (!match) co_return;

  co_await engine::Seconds(0.5f);
  co_await SweepToCo(decision.direction);
  co_await engine::Seconds(0.5f);

  ::CueController* cue = player.CueController();
  if (cue) {
    const float speed = std::clamp(decision.speed * (1.0f + strengthError), cue->MinStrength(),
                                   cue->MaxStrength());
    const float a = aimError * 3.14159265f / 180.0f;
    const engine::Vec3 d = decision.direction;
    const engine::Vec3 aimed(d.x * std::cos(a) + d.z * std::sin(a), 0.0f,
                             -d.x * std::sin(a) + d.z * std::cos(a));
    cue->HitCueBall(aimed * speed, decision.spin);
  }
  player.EndTurn(false);
}

engine::Sequence ComputerTurn::SweepToCo(engine::Vec3 direction) {
  const engine::Vec3 up(0.0f, 1.0f, 0.0f);
  ::CueController* cue = player.CueController();
  if (!cue) co_return;
  // Quick enough that a half turn takes no more than a second and a half.
  const float speed = std::max(SWEEP_TO_LINE_SPEED,
                               std::fabs(engine::SignedAngle(cue->Forward(), direction, up)) / 1.5f);
  // Which way the cue's turn goes against the measured angle, learnt from the first step.
  float sign = 1.0f;
  int flips = 0;
  // The shot is struck along the chosen line whatever the cue shows, so the sweep ends once it is
  // as close as an angle between two directions can be told (a few hundredths of a degree), and
  // after two seconds at the most.
  for (float swept = 0.0f; swept < 2.0f; swept += engine::Time::deltaTime) {
    cue = player.CueController();
    if (!cue) co_return;
    const float remaining = engine::SignedAngle(cue->Forward(), direction, up);
    if (std::fabs(remaining) <= SWEEP_DONE_DEGREES) co_return;
    const float step =
        std::copysign(std::min(std::fabs(remaining), speed * engine::Time::deltaTime), remaining) *
        sign;
    cue->RotateCue(step);
    if (std::fabs(engine::SignedAngle(cue->Forward(), direction, up)) > std::fabs(remaining)) {
      cue->RotateCue(-step);
      if (++flips > 2) co_return;
      sign = -sign;
      continue;
    }
    co_await engine::NextFrame();
  }
}

bool ComputerTurn::PlaceCueBall(PoolManager& poolManager) {
  Table* table = poolManager.PoolTable();
  Ball* cueBall = poolManager.CueBall();
  if (!table || !cueBall) return false;
  const std::optional<engine::Vec3> spot =
      ShotPlanner::PlaceCueBall(SituationOf(poolManager, player), table->PlayingAreaBounds());
  if (!spot) return false;
  engine::Vec3 at = *spot;
  at.y = cueBall->transform().position().y;
  player.SetCueBallPosition(at);
  return true;
}
