#include "players/Player_AI.h"

#include "match/Ball.h"
#include "match/PoolManager.h"
#include "match/Turn.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "players/CueController.h"
#include "players/InputManager.h"
#include "profile/PlayerInfo.h"
#include "players/PlayerDisplay.h"

namespace {

// In an autoplay run the computer plays both sides; the first side keeps the profile's name and
// avatar, as the human would have against the computer.
bool StandsInForTheProfile(const std::string& playerId) {
  return engine::LaunchOptions::Current().autoplay && playerId == "1";
}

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

// ---- Creation ----

void Player_AI::OnCreate() {
  Player::OnCreate();
  cueRotationSpeed = cueRotationSpeedNormal;
}

void Player_AI::OnStart() {
  Player::OnStart();
  JoinMatch();

  PlayerInfo* profile = PlayerInfo::Instance();
  std::shared_ptr<engine::Sprite> avatar;
  if (StandsInForTheProfile(playerId()) && profile) {
    // A game started straight in the match on a fresh profile has no name yet.
    const std::string name = profile->PlayerName();
    NetworkplayerName(name.empty() ? "PLAYER " + playerId() : name);
    if (auto selected = profile->SelectedAvatar()) avatar = AvatarSprite(*selected);
  } else {
    NetworkplayerName(BOT_NAME);
    if (profile) avatar = AvatarSprite(profile->BotAvatar());
  }
  ShowOnPanel(std::move(avatar));

  CreateCue();
  if (CueController()) CueController()->SetCueOpacity(CueController()->disabledOpacity);
}

// ---- Ball in hand: placed at once, never dragged ----

void Player_AI::EndBallInHand() { SetHasBallInHand(false); }

engine::Sequence Player_AI::BallInHandCo(bool behindHeadString) {
  PlaceCueBallAfterFoul(behindHeadString);
  co_await engine::NextFrame();
}

// ---- The turn ----

void Player_AI::TakeTurn() {
  if (CueController()) CueController()->Activate();
  if (inputManager) inputManager->Lock();
  if (gameUI) gameUI->EnableControls(false);
  turnCo = StartSequence(TurnCo());
}

void Player_AI::EndTurn(bool timeFoul) {
  shouldFindTarget = false;
  if (turnCo.IsRunning()) StopSequence(turnCo);
  turnCo = {};
  Player::EndTurn(timeFoul);
}

engine::Sequence Player_AI::TurnCo() {
  Turn* turn = poolManager ? poolManager->CurrentTurn() : nullptr;
  if (turn && turn->IsBreak()) {
    // The break goes where the cue already points: at the rack, from the cue's first start.
    co_await engine::Seconds(2.0f);
    TakeShot(engine::Random::Range(0.8f, 1.0f));
    co_return;
  }
  co_await engine::Seconds(1.0f);
  co_await FindTargetCo();
  co_await engine::Seconds(1.0f);
  TakeShot(engine::Random::Range(0.4f, 0.6f));
}

void Player_AI::TakeShot(float strength) {
  ::CueController* cue = CueController();
  if (cue) {
    const float speed = cue->MinStrength() + (cue->MaxStrength() - cue->MinStrength()) * strength;
    cue->HitCueBall(cue->Forward() * speed, engine::Vec3(0.0f));
  }
  EndTurn(false);
}

bool Player_AI::IsCandidate(const Ball& ball) const {
  if (!poolManager) return false;
  if (ballType() != BallType::UNKNOWN) return poolManager->IsBallAllowed(*this, ball);
  const std::vector<int> pocketed = poolManager->PocketedBalls();
  const std::size_t solids = poolManager->GetBallsOfType(pocketed, BallType::SOLID).size();
  const std::size_t stripes = poolManager->GetBallsOfType(pocketed, BallType::STRIPED).size();
  if (solids > stripes) return ball.Type() == BallType::SOLID;
  if (stripes > solids) return ball.Type() == BallType::STRIPED;
  return poolManager->IsBallAllowed(*this, ball);
}

engine::Sequence Player_AI::FindTargetCo() {
  engine::Ref<Ball> cueBall(poolManager ? poolManager->CueBall() : nullptr);
  if (!cueBall) co_return;
  const float radius = cueBall->Radius();
  float totalAngleRotated = 0.0f;
  int roundTripCount = 0;
  int rotationDir = 1;
  if (engine::Random::Range(0, 2) == 0) rotationDir = -1;
  shouldFindTarget = true;

  while (shouldFindTarget) {
    ::CueController* cue = CueController();
    if (!cue || !cueBall) co_return;
    cueRotationSpeed = cueRotationSpeedNormal;

    engine::RaycastHit hit;
    const engine::Vec3 centre = cueBall->transform().position();
    if (engine::Physics::SphereCast(centre, radius, cue->Forward(), hit, CUE_CAST_DISTANCE)) {
      if (Ball* ball = BallOf(hit)) {
        // After two full turns the first ball of any kind on the line is taken.
        if (roundTripCount == 2) co_return;
        if (IsCandidate(*ball)) {
          cueRotationSpeed = cueRotationSpeedAccuracy;
          // In the second turn the first candidate is taken without looking at pockets.
          if (roundTripCount == 1) co_return;
          engine::RaycastHit run;
          if (engine::Physics::SphereCast(hit.point, radius, -hit.normal, OBJECT_CAST_DISTANCE,
                                          engine::Physics::kDefaultRaycastLayers, true, run) &&
              HitsPocketDetector(run))
            co_return;
        }
      }
    }

    const float a = engine::Time::deltaTime * cueRotationSpeed;
    cue->RotateCue(a * static_cast<float>(rotationDir));
    totalAngleRotated += a;
    if (totalAngleRotated >= 360.0f) {
      totalAngleRotated = 0.0f;
      ++roundTripCount;
    }
    co_await engine::EndOfFrame();
  }
}
