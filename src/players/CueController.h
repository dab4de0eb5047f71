#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/physics/Physics.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class AudioClip;
class RigidBody;
class Sprite;
class SpriteRenderer;
}  // namespace engine
class Ball;
class PlayerDisplay;
class GuideLineController;
class InputManager;
class Player;
class PoolManager;
class Slider;
class SpinKnob;
class SpinKnobButton;
class SpinMenu;

// The cue stick of one player. While its owner has the turn it stands behind the cue ball and
// points at it, turns around the ball as the finger drags on the table, draws back as the power
// slider is pulled, shows the guide line, and strikes when the slider is let go.
//
// Angles are degrees about the vertical axis; a positive angle turns +z towards +x, which is
// clockwise on the screen (the table is seen from above with +x right and +z up).
class CueController : public engine::NetworkBehaviour {
 public:
  static constexpr std::uint32_t OWNER_NET_ID_DIRTY_BIT = 1;
  // How far a cast looks along the cue for the guide line.
  static constexpr float GUIDE_CAST_DISTANCE = 100.0f;
  // How near a ball counts as touching the cue ball for the guide line (a ball resting against
  // another stands a little into it or off it).
  static constexpr float TOUCH_SLACK = 5e-4f;

  struct Ray {
    engine::Vec3 origin{0.0f};
    engine::Vec3 direction{0.0f, 0.0f, 1.0f};
  };

  // Declares the synchronised owner (a match on one device sends nothing).
  CueController();

  // Set in the template.
  engine::Ref<engine::SpriteRenderer> cueSpriteRenderer;
  float disabledOpacity = 0.6f;
  float offsetFromCueBall = 0.7f;
  engine::Template guideLinePrefab;
  float accuracyModeCueRotSpeed = 1.0f;
  std::shared_ptr<engine::AudioClip> hitSound;
  // Set by the player that creates the cue.
  engine::Ref<Player> owner;

  std::uint32_t ownerNetId() const { return ownerNetId_; }
  void NetworkownerNetId(std::uint32_t value) {
    SetSyncVar(value, ownerNetId_, OWNER_NET_ID_DIRTY_BIT);
  }

  // The cue's stats, copied from the catalogue by SetStats.
  float MinStrength() const { return minStrength; }
  void SetMinStrength(float value) { minStrength = value; }
  float MaxStrength() const { return maxStrength; }
  void SetMaxStrength(float value) { maxStrength = value; }
  float MaxSpin() const { return maxSpin; }
  void SetMaxSpin(float value) { maxSpin = value; }
  float AimLength() const { return aimLength; }
  void SetAimLength(float value) { aimLength = value; }
  float MaxTimePerMove() const { return maxTimePerMove; }
  void SetMaxTimePerMove(float value) { maxTimePerMove = value; }

  engine::Ref<PoolManager> poolManager;
  engine::Ref<InputManager> inputManager;
  engine::Ref<GuideLineController> guideLine;
  engine::Ref<PlayerDisplay> gameUI;
  engine::Ref<Ball> cueBall;
  engine::Ref<engine::RigidBody> cueBallRB;
  engine::Ref<Slider> cueSlider;
  engine::Ref<SpinKnobButton> spinKnobBtn;
  engine::Ref<SpinMenu> spinMenu;
  engine::Ref<SpinKnob> spinKnob;
  bool isActive = false;
  engine::Vec3 initialTouchPos{0.0f};
  // The latest guide-line cast.
  engine::Vec3 origin{0.0f};
  engine::Vec3 castDirection{0.0f, 0.0f, 1.0f};
  float radius = 0.0f;
  Ray ray;
  engine::RaycastHit hit;
  float cueRotationSpeed = 1.0f;

  // ---- Virtual operations (the local and networked cues override them) ----
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;
  virtual void Activate();
  virtual void Deactivate();
  virtual void OnSliderReleased();
  virtual void OnSpinKnobBtnReleased();
  virtual void OnSpinKnobDragged();
  virtual void OnSpinKnobReleased();
  virtual void OnSpinMenuReleased();
  virtual void ShowSpinMenu();
  virtual void HideSpinMenu();
  virtual void SetKnobPosition(engine::Vec2 position);
  virtual void HitCueBall(const engine::Vec3& force, const engine::Vec3& angularVelocity);
  virtual void PlayHitSound();

  // ---- Plain operations ----
  void OnSliderPressed() {}
  void OnSliderDragged() {}
  void DrawGuideLine();
  // The guide line's hit made the ball the cue ball rests against, when the shot goes into it.
  bool TouchingBallAhead(bool castFound);
  float GetAngle(const engine::Vec3& point) const;
  void RotateCue(float angle);
  void SetCuePosition();
  void LookAt(const engine::Vec3& point);
  void SetCueOpacity(float opacity);
  void SetStats(const std::string& cueId);
  void SetCueSprite(std::shared_ptr<engine::Sprite> sprite);

  // The shot a release of the slider at `sliderValue` makes: the cue ball's change of velocity,
  // and its new spin for a contact point `spin` on the pad.
  engine::Vec3 ShotForce(float sliderValue) const;
  engine::Vec3 ShotSpin(float sliderValue, engine::Vec2 spin) const;
  // Where the cue points, flat on the table.
  engine::Vec3 Forward() const;
  engine::Vec3 Right() const;
  engine::Vec3 CueBallCentre() const;

 protected:
  // One frame of aiming by the finger on the table (the per-frame handler of the base).
  void AimByTouch();
  // The angle a finger movement turns the cue by, given where on the table the touch began:
  // the dominant axis of the movement, signed so that circling the ball clockwise turns the
  // cue clockwise from whichever side the touch started.
  static float DragAngle(engine::Vec2 delta, const engine::Vec3& touchStart,
                         const engine::Vec3& ballCentre);
  void BindControls();

 private:
  bool FingerIsOnAControl() const;

  std::uint32_t ownerNetId_ = 0;
  // Until SetStats copies a catalogue entry in: the figures of the free cue.
  float minStrength = 0.3f;
  float maxStrength = 4.8f;
  float maxSpin = 10.0f;
  float aimLength = 0.12f;
  float maxTimePerMove = 20.0f;
};
