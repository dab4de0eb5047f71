/*
 * Plays a turn as a coroutine: wait, turn the cue until a sphere cast along it finds a ball worth
 * hitting, wait again, strike and end the turn. Each frame of the search casts first and turns the
 * cue afterwards, so an accepted target leaves the cue on the very line that was tested. What
 * counts as a target loosens after the first and again after the second full turn. The match and
 * the cue ball may disappear while the coroutine is suspended, so the search checks both again
 * each frame.
 */
#include "players/ComputerTurn.h"

#include "match/Ball.h"
#include "match/PoolManager.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "players/CueController.h"
#include "players/Player.h"
#include "players/Player_AI.h"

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

}  // namespace

engine::Sequence ComputerTurn::TurnCo(PoolManager& poolManager, bool isBreak) {
  if (isBreak) {
    // The break goes where the cue already points: at the rack, from the cue's first start.
    co_await engine::Seconds(2.0f);
    TakeShot(engine::Random::Range(0.8f, 1.0f));
    co_return;
  }
  engine::Ref<PoolManager> match(poolManager);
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
