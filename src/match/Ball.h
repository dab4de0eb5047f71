#pragma once

#include "match/BallType.h"
#include "platform/core/Math.h"
#include "platform/net/NetworkBehaviour.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class AudioClip;
class AudioSource;
class Collider;
class MeshRenderer;
class RigidBody;
class Texture;
struct Collision;
}  // namespace engine
class BallCollector;
class Pocket;
class PoolManager;

// One ball on the table. Physics moves it; this adds its identity, the rules that bring a slow
// ball to a clean stop, the cushion damping, the bookkeeping of its contacts into the current
// turn, its sounds, and the scripted roll of a pocketed ball into the tray.
class Ball : public engine::NetworkBehaviour {
 public:
  // Set in the ball's template.
  int ballNumber = 0;
  float stopThreshold = 0.02f;
  float stopThresholdAngular = 0.2f;
  float railDamping = 0.9f;
  float maxAngularVelocity = 150.0f;
  std::shared_ptr<engine::Texture> ballTexture;
  std::shared_ptr<engine::AudioClip> ballCollisionSound;
  std::shared_ptr<engine::AudioClip> railCollisionSound;
  std::shared_ptr<engine::AudioClip> pocketSound;
  std::shared_ptr<engine::AudioClip> ballCollectorSound;

  float Radius() const { return radius; }
  void SetRadius(float value) { radius = value; }
  int BallNumber() const { return ballNumber; }
  BallType Type() const { return BallTypeOfNumber(ballNumber); }
  bool IsAtRest() const;
  bool IsPocketed() const;
  engine::RigidBody* rigidBody() const { return rb.get(); }
  std::string ToString() const { return std::to_string(ballNumber); }

  // ---- Virtual operations (the local and networked balls override the last ones) ----
  void OnCreate() override;
  void OnUpdate() override;
  virtual void PlayBallReachedSound();
  virtual void SetLayer(int layerNumber);
  virtual void SetGravity(bool gravityState);
  virtual void Sleep();
  virtual void StartCollectorSound();
  virtual void StopCollectorSound();

  // ---- Plain operations ----
  void HandleCollisionEnter(const engine::Collision& collision, bool isServer);
  void HandleTriggerEnter(engine::Collider& collider, bool isServer);
  engine::Sequence PocketCo(engine::Ref<Pocket> pocket);
  void PlayBallCollisionSound();
  void PlayRailCollisionSound();
  void PlayPocketSound();
  void Stop();

 protected:
  engine::Ref<PoolManager> poolManager;
  engine::Ref<engine::RigidBody> rb;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<engine::AudioSource> audioSrc;
  engine::Ref<BallCollector> ballCollector;

 private:
  void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume);
  // Steers the ball at `speed` towards `node` until it is within reach of it, spinning at
  // `spin` about `spinAxis` (about its current spin axis when none is given). The speed is
  // cut near the node so that no physics step carries the ball past it.
  engine::Sequence RollTowardsCo(engine::Ref<engine::SceneObject> node, float speed, float spin,
                                 std::optional<engine::Vec3> spinAxis);

  float radius = 0.0f;
};
