/*
 * Handles a ball from contact to tray. Collisions and pocket triggers play their sounds in any
 * case, but only the server damps the ball, notes events in the current turn and starts PocketCo.
 * That sequence rolls the ball through the pocket's nodes, then parks the cue ball far away or
 * runs any other ball along the shared collector nodes, where it is put to sleep. OnUpdate
 * meanwhile stops slow balls and cuts upward movement.
 */
#include "match/Ball.h"

#include "match/BallCollector.h"
#include "match/Pocket.h"
#include "match/PointGroup.h"
#include "match/PoolManager.h"
#include "match/Turn.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <vector>

namespace {

constexpr float NEAR_ENOUGH = 0.01f;
const engine::Vec3 PARKING_SPOT{1000.0f, 1000.0f, 1000.0f};

}  // namespace

bool Ball::IsAtRest() const {
  // Without a body there is nothing to wait for. Otherwise both speed and spin must be low: a ball
  // spinning on the spot is not at rest.
  if (!rb) return true;
  return engine::Length(rb->velocity()) <= stopThreshold &&
         engine::Length(rb->angularVelocity()) <= stopThresholdAngular;
}

bool Ball::IsPocketed() const { return poolManager && poolManager->IsBallPocketed(*this); }

void Ball::OnCreate() {
  poolManager.Reset(engine::FindObjectOfType<PoolManager>());
  rb.Reset(GetComponent<engine::RigidBody>());
  if (rb) rb->SetMaxAngularVelocity(maxAngularVelocity);
  meshRenderer.Reset(sceneObject().GetComponentInChildren<engine::MeshRenderer>(true));
  if (meshRenderer && meshRenderer->material) meshRenderer->material->mainTexture = ballTexture;
  audioSrc.Reset(GetComponent<engine::AudioSource>());
  // Half the collider's width; PocketCo spaces the balls in the tray by it.
  if (auto* collider = GetComponent<engine::Collider>())
    radius = 0.5f * collider->bounds().Size().x;
  ballCollector.Reset(engine::FindObjectOfType<BallCollector>());
}

void Ball::OnUpdate() {
  if (!rb) return;
  engine::Vec3 velocity = rb->velocity();
  // Only the upward part is dropped; falling speed stays, so a ball can still drop.
  if (velocity.y > 0.0f) {
    velocity.y = 0.0f;
    rb->SetVelocity(velocity);
  }
  // These are the limits IsAtRest uses, so a ball that counts as at rest is also brought to a full
  // stop.
  if (engine::Length(velocity) <= stopThreshold) rb->SetVelocity(engine::Vec3(0.0f));
  if (engine::Length(rb->angularVelocity()) <= stopThresholdAngular)
    rb->SetAngularVelocity(engine::Vec3(0.0f));
}

void Ball::PlayBallReachedSound() { PlayBallCollisionSound(); }

void Ball::SetLayer(int layerNumber) { sceneObject().layer = layerNumber; }

void Ball::SetGravity(bool gravityState) {
  if (rb) rb->SetUseGravity(gravityState);
}

void Ball::Sleep() {
  if (!rb) return;
  // A kinematic body is not pushed by contacts, so balls arriving later cannot move this one.
  rb->SetKinematic(true);
  rb->Sleep();
}

void Ball::StartCollectorSound() {
  if (ballCollector) ballCollector->StartCollectorSound();
}

void Ball::StopCollectorSound() {
  if (ballCollector) ballCollector->StopCollectorSound();
}

void Ball::HandleCollisionEnter(const engine::Collision& collision, bool isServer) {
  if (!collision.collider) return;
  engine::SceneObject& other = collision.sceneObject();
  Turn* turn = poolManager ? poolManager->CurrentTurn() : nullptr;

  if (other.CompareTag("Rail")) {
    PlayRailCollisionSound();
    if (!isServer) return;
    if (rb) rb->SetVelocity(rb->velocity() * railDamping);
    if (!turn) return;
    turn->AddToCushionedBalls(*this);
    // A rail counts as hit after contact only once the cue ball has hit some ball this turn.
    if (!turn->BallsHitByCueBall().empty()) turn->SetBallsHitRailsAfterContact(true);
  } else if (other.CompareTag("Ball")) {
    PlayBallCollisionSound();
    Ball* otherBall = other.GetComponent<Ball>();
    // Number 0 is the cue ball; contacts between other balls only make a sound.
    if (isServer && ballNumber == 0 && otherBall && turn) turn->AddToBallsHitByCueBall(*otherBall);
  }
}

void Ball::HandleTriggerEnter(engine::Collider& collider, bool isServer) {
  if (!collider.sceneObject().CompareTag("Pocket")) return;
  Pocket* pocket = collider.GetComponent<Pocket>();
  if (!pocket) return;
  PlayPocketSound();
  if (!isServer) return;
  if (Turn* turn = poolManager ? poolManager->CurrentTurn() : nullptr)
    turn->AddToPocketedBalls(*this);
  StartSequence(PocketCo(engine::Ref<Pocket>(pocket)));
}

// Aims afresh at the node on each physics step until the ball is within NEAR_ENOUGH, or the node
// or body is gone. The speed must be above zero, or the ball never arrives and the loop goes on.
engine::Sequence Ball::RollTowardsCo(engine::Ref<engine::SceneObject> node, float speed, float spin,
                                     std::optional<engine::Vec3> spinAxis) {
  while (node && rb) {
    const engine::Vec3 toNode = node->transform().position() - transform().position();
    const float distance = engine::Length(toNode);
    if (distance <= NEAR_ENOUGH) break;
    // No physics step may carry the ball past the node: at a low frame rate it would swing
    // round the node for ever, and a cue ball that never parks would hang the match.
    const float reachable = distance / engine::Time::fixedDeltaTime;
    // At 0.05 units away with a step of 0.02 s the cap is 2.5 units a second, however high speed
    // is.
    rb->SetVelocity(engine::Normalize(toNode) * std::min(speed, reachable));
    // Without a given axis the ball keeps its current one, and only the rate of spin is set.
    rb->SetAngularVelocity(spinAxis.value_or(engine::Normalize(rb->angularVelocity())) * spin);
    co_await engine::PhysicsStep();
  }
}

engine::Sequence Ball::PocketCo(engine::Ref<Pocket> pocket) {
  SetLayer(0);
  // With gravity off, the ball follows the nodes instead of falling between them.
  SetGravity(false);

  // Everything read from the pocket is read before the first wait: the pocket's path and nodes
  // are followed through Refs from then on, as any of them may be gone a step later.
  std::vector<engine::Ref<engine::SceneObject>> path;
  if (PointGroup* group = pocket ? pocket->path.get() : nullptr)
    for (engine::Transform* node : group->Nodes()) path.emplace_back(node->sceneObject());
  const float pathSpeed = pocket ? pocket->ballVelInPocket : 0.0f;
  const float pathSpin = pocket ? pocket->ballAngVelInPocket : 0.0f;
  const float traySpeed = pocket ? pocket->ballVelInCollector : 0.0f;
  const float traySpin = pocket ? pocket->ballAngVelInCollector : 0.0f;
  for (const engine::Ref<engine::SceneObject>& node : path)
    co_await RollTowardsCo(node, pathSpeed, pathSpin, std::nullopt);

  // The cue ball skips the tray and is not made kinematic: it is stopped here but not put to
  // sleep.
  if (ballNumber == 0) {
    transform().SetPosition(PARKING_SPOT);
    Stop();
    co_return;
  }

  StartCollectorSound();
  std::vector<engine::Ref<engine::SceneObject>> tray;
  if (poolManager)
    for (engine::Transform* node : poolManager->BallCollectorNodes())
      tray.emplace_back(&node->sceneObject());
  if (!tray.empty() && tray.front()) {
    transform().SetPosition(tray.front()->transform().position());
    transform().SetRotation(
        engine::AngleAxis(90.0f, engine::Vec3(0.0f, 0.0f, 1.0f)));  // its up axis along -x
  }
  for (std::size_t i = 1; i < tray.size(); ++i) {
    co_await RollTowardsCo(tray[i], traySpeed, traySpin, engine::Vec3(-1.0f, 0.0f, 0.0f));
    // Rolling may end up to 0.01 short, so the ball is set exactly on the node.
    if (tray[i]) transform().SetPosition(tray[i]->transform().position());
  }

  Stop();
  Sleep();
  PlayBallReachedSound();
  if (!tray.empty() && tray.back()) {
    // The next ball comes to rest against this one, and the tray fills as a row.
    engine::Transform& end = tray.back()->transform();
    // Moves the shared node itself, so the shift adds up from ball to ball: with radius 0.03 the
    // end moves by 0.063, a twentieth more than a ball's width.
    end.SetPosition(end.position() + engine::Vec3(0.0f, 0.0f, 2.0f * radius * 1.05f));
  }
  StopCollectorSound();
}

void Ball::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
  if (!audioSrc) return;
  audioSrc->volume = volume;
  audioSrc->clip = clip;
  audioSrc->Play();
}

void Ball::PlayBallCollisionSound() { PlaySound(ballCollisionSound, 1.0f); }
void Ball::PlayRailCollisionSound() { PlaySound(railCollisionSound, 0.5f); }
void Ball::PlayPocketSound() { PlaySound(pocketSound, 1.0f); }

void Ball::Stop() {
  if (!rb) return;
  rb->SetVelocity(engine::Vec3(0.0f));
  rb->SetAngularVelocity(engine::Vec3(0.0f));
}
