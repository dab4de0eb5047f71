#include "players/CueController.h"

#include "match/Ball.h"
#include "match/PoolManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Art.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "players/Flat.h"
#include "players/GuideLineController.h"
#include "players/InputManager.h"
#include "players/Player.h"
#include "players/Slider.h"
#include "players/SpinKnob.h"
#include "players/SpinKnobButton.h"
#include "players/SpinMenu.h"
#include "profile/PlayerInfo.h"
#include "players/PlayerDisplay.h"

#include <cmath>
#include <optional>

namespace {

const engine::Vec3 UP(0.0f, 1.0f, 0.0f);

engine::Vec3 MainCameraPosition() {
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->transform().position() : engine::Vec3(0.0f);
}

Ball* BallOf(const engine::Collider* collider) {
  return collider ? collider->sceneObject().GetComponentInParent<Ball>() : nullptr;
}

// Catalogue pictures are paths under assets/; the art loader reads under assets/art. The cue
// picture is 1000 pixels to the metre.
std::shared_ptr<engine::Sprite> CueSprite(const std::string& cataloguePath) {
  // A catalogue path "art/cues/a.png" becomes "cues/a.png"; one without the prefix is used as it
  // is, and an empty one gives no sprite.
  std::string path = cataloguePath;
  const std::string prefix = "art/";
  if (path.rfind(prefix, 0) == 0) path = path.substr(prefix.size());
  return path.empty() ? nullptr : engine::Art::Load(path, 1000.0f);
}

// The cue a profile plays with until it has chosen one the catalogue knows: the free one.
std::optional<CueStats> FreeCue(const PlayerInfo& profile) { return profile.cuesList.FreeCue(); }

}  // namespace

CueController::CueController() { RegisterSyncVar(ownerNetId_, OWNER_NET_ID_DIRTY_BIT); }

// ---- Creation and the frame ----

void CueController::OnCreate() {
  poolManager.Reset(engine::FindObjectOfType<PoolManager>());
  inputManager.Reset(engine::FindObjectOfType<InputManager>());
  if (inputManager) inputManager->IgnoreUI(true);
  gameUI.Reset(engine::FindObjectOfType<PlayerDisplay>());
  if (gameUI) {
    cueSlider = gameUI->cueSlider;
    spinKnobBtn = gameUI->spinKnobBtn;
    spinMenu = gameUI->spinMenu;
    // The knob is reached only through the menu, so without a menu there is no spin input and
    // shots go without spin.
    if (spinMenu) spinKnob = spinMenu->spinKnob;
  }
  if (guideLinePrefab)
    guideLine.Reset(engine::Instantiate(guideLinePrefab).GetComponent<GuideLineController>());
}

void CueController::OnStart() {
  // Relies on OnCreate having found the pool manager; without a cue ball the cue is neither placed
  // nor turned.
  cueBall.Reset(poolManager ? poolManager->CueBall() : nullptr);
  cueBallRB.Reset(cueBall ? cueBall->rigidBody() : nullptr);
  if (guideLine) guideLine->HideGuideLine();
}

void CueController::OnUpdate() { AimByTouch(); }

void CueController::OnDisable() {
  if (guideLine) guideLine->HideGuideLine();
}

// Tells a finger that is pulling the slider or moving the knob from one on the table, so that
// setting power or spin does not also turn the cue.
bool CueController::FingerIsOnAControl() const {
  if (!inputManager) return false;
  const int finger = inputManager->PointerId();
  return (cueSlider && finger == cueSlider->PointerId()) ||
         (spinKnob && finger == spinKnob->PointerId());
}

void CueController::AimByTouch() {
  if (inputManager && cueBall && !FingerIsOnAControl()) {
    if (inputManager->State() == TouchState::START) {
      if (engine::Camera* camera = engine::Camera::main()) {
        const engine::Vec2 touch = inputManager->TouchPosition();
        // The depth is the camera's height above the ball's centre, which puts the converted point
        // level with the ball: a camera at height 10 and a ball at 0.5 give 9.5. DragAngle later
        // compares this point with the ball's centre.
        const float depth = camera->transform().position().y - CueBallCentre().y;
        initialTouchPos = camera->ScreenToWorld({touch.x, touch.y, depth});
      }
    } else if (inputManager->State() == TouchState::STAY) {
      RotateCue(DragAngle(inputManager->DeltaTouchPosition(), initialTouchPos, CueBallCentre()) *
                cueRotationSpeed);
    }
  }
  // Runs without a touch as well, because the slider's value moves the cue back and the ball
  // itself may have moved.
  SetCuePosition();
}

float CueController::DragAngle(engine::Vec2 delta, const engine::Vec3& touchStart,
                               const engine::Vec3& ballCentre) {
  // Right of the ball, clockwise is downwards; below it, clockwise is to the left.
  const float vy = touchStart.x > ballCentre.x ? -delta.y : delta.y;
  // For a touch right of and below the ball, a movement of (3, -8) gives vy = 8 and vx = -3; the
  // larger size wins, so the cue turns 8 degrees clockwise before the caller's speed factor. Equal
  // sizes take the horizontal value.
  const float vx = touchStart.z < ballCentre.z ? -delta.x : delta.x;
  return std::fabs(vy) > std::fabs(vx) ? vy : vx;
}

// ---- Turn ----

void CueController::Activate() {
  // Binding happens at every activation because the control slots are shared and hold one handler
  // each: the cue activated last receives the events.
  sceneObject().SetActive(true);
  isActive = true;
  BindControls();
}

void CueController::Deactivate() {
  sceneObject().SetActive(false);
  isActive = false;
  if (guideLine) guideLine->HideGuideLine();
}

void CueController::BindControls() {
  // The controls keep these bindings until the next cue is activated.
  engine::Ref<CueController> self(this);
  // The handlers hold a reference that is looked up at each call, so a control released after the
  // cue has gone does nothing. Calling through the member pointer still reaches a derived cue's
  // override.
  auto bind = [self](void (CueController::*handler)()) {
    return [self, handler] {
      if (CueController* cue = self.get()) (cue->*handler)();
    };
  };
  if (cueSlider) {
    cueSlider->Pressed = bind(&CueController::OnSliderPressed);
    cueSlider->Dragged = bind(&CueController::OnSliderDragged);
    cueSlider->Released = bind(&CueController::OnSliderReleased);
  }
  if (spinKnobBtn) spinKnobBtn->Released = bind(&CueController::OnSpinKnobBtnReleased);
  if (spinKnob) {
    spinKnob->Dragged = bind(&CueController::OnSpinKnobDragged);
    spinKnob->Released = bind(&CueController::OnSpinKnobReleased);
  }
  if (spinMenu) spinMenu->Released = bind(&CueController::OnSpinMenuReleased);
}

// ---- The shot ----

engine::Vec3 CueController::ShotForce(float sliderValue) const {
  const float threshold = cueSlider ? cueSlider->ignoreBelowValue : 0.0f;
  // Rescales the travel above the threshold to 0..1: with a threshold of 0.1, a slider at 0.55
  // gives 0.5. A threshold of 1 or more would make the divisor zero or negative, so it gives 0
  // instead.
  const float t =
      threshold < 1.0f ? engine::Clamp01((sliderValue - threshold) / (1.0f - threshold)) : 0.0f;
  // The fraction multiplies the maximum and is then held to the minimum: with limits 0.3 and 4.8,
  // 0.5 gives 2.4, while anything below 0.0625 gives 0.3.
  return Forward() * engine::Clamp(t * MaxStrength(), MinStrength(), MaxStrength());
}

engine::Vec3 CueController::ShotSpin(float sliderValue, engine::Vec2 spin) const {
  // Above or below centre spins the ball about the axis across the shot (five times stronger
  // than side spin); left or right of centre spins it about the vertical.
  const float l = sliderValue;
  // With the slider at 0.5, spin (0.2, 0.4) and a maximum of 10, this is 0.4 * 10 * 0.5 * 5 = 10
  // about the cross axis, and the vertical part below is -1.
  engine::Vec3 angularVelocity = Right() * (spin.y * MaxSpin() * l * 5.0f);
  // Right() is horizontal, so assigning y overwrites nothing but a zero.
  angularVelocity.y = -(l * spin.x * MaxSpin());
  return angularVelocity;
}

void CueController::OnSliderReleased() {
  if (!cueSlider) return;
  const float v = cueSlider->Value();
  // Letting go at or below the threshold cancels the shot: nothing is struck and the turn goes on.
  if (v <= cueSlider->ignoreBelowValue) return;
  const engine::Vec2 spin = spinKnob ? spinKnob->Input() : engine::Vec2(0.0f);
  HitCueBall(ShotForce(v), ShotSpin(v, spin));
  if (owner) owner->EndTurn(false);
}

void CueController::HitCueBall(const engine::Vec3& force, const engine::Vec3& angularVelocity) {
  // A cue ball that dropped into a pocket during the turn, before the shot, waits where pocketed
  // balls park: struck there it would fly on for ever, and the turn's end could never come.
  if (poolManager && !poolManager->IsCueBallOnTable()) {
    engine::Log::Warn("match: the cue ball is off the table; the shot of player " +
                      (owner ? owner->playerId() : std::string()) + " is not played");
    return;
  }
  if (cueBallRB) {
    cueBallRB->AddForce(force, engine::ForceMode::VelocityChange);
    cueBallRB->SetAngularVelocity(angularVelocity);
  }
  PlayHitSound();
}

void CueController::PlayHitSound() {
  if (hitSound) engine::AudioSource::PlayClipAtPoint(hitSound, MainCameraPosition());
}

// ---- Spin ----

void CueController::OnSpinKnobBtnReleased() { ShowSpinMenu(); }

void CueController::OnSpinKnobDragged() {
  // Sends the knob's own input back through SetKnobPosition, which keeps the marker on the button
  // in step with the pad.
  if (spinKnob) SetKnobPosition(spinKnob->Input());
}

void CueController::OnSpinKnobReleased() { HideSpinMenu(); }
void CueController::OnSpinMenuReleased() { HideSpinMenu(); }

void CueController::ShowSpinMenu() {
  if (spinMenu) spinMenu->ShowMenu();
}

void CueController::HideSpinMenu() {
  if (spinMenu) spinMenu->HideMenu();
}

void CueController::SetKnobPosition(engine::Vec2 position) {
  if (spinKnob) spinKnob->SetKnobPosition(position);
  if (spinKnobBtn) spinKnobBtn->SetKnobPosition(position);
}

// ---- Guide line ----

// A cast that starts touching a ball does not see it, and a shot often starts there (the break
// nearly always leaves the cue ball against a ball): a slightly smaller ball cast finds it, and
// the full-sized cast would have found any other ball it meets first. Struck towards it, that
// ball is hit at once, along the line of centres.
bool CueController::TouchingBallAhead(bool castFound) {
  engine::RaycastHit near;
  if (!engine::Physics::SphereCast(origin, radius - TOUCH_SLACK, castDirection, near,
                                   2.0f * radius))
    return false;
  Ball* ball = BallOf(near.collider.get());
  if (!ball || (castFound && near.collider == hit.collider)) return false;
  const engine::Vec3 centre = ball->transform().position();
  if (engine::Distance(origin, centre) > radius + ball->Radius() + TOUCH_SLACK) return false;
  hit = near;
  hit.distance = 0.0f;
  hit.normal = engine::Normalize(origin - centre);
  return true;
}

void CueController::DrawGuideLine() {
  if (!cueBall || !guideLine) return;
  origin = CueBallCentre();
  castDirection = Forward();
  radius = cueBall->Radius();
  ray = {origin, castDirection};
  const bool found = engine::Physics::SphereCast(origin, radius, castDirection, hit,
                                                 GUIDE_CAST_DISTANCE);
  const bool touching = TouchingBallAhead(found);
  if (!found && !touching) {
    guideLine->HideGuideLine();
    return;
  }
  const engine::Vec3 ghost = origin + castDirection * hit.distance;
  guideLine->DrawLineMain(origin, ghost);
  bool allowed = true;
  if (Ball* ball = BallOf(hit.collider.get())) {
    if (poolManager && owner && poolManager->IsBallAllowed(*owner, *ball)) {
      // The cue ball leaves along the tangent, the object ball along the line of centres.
      const engine::Vec3 n = hit.normal;
      const engine::Vec3 tangent = castDirection - n * engine::Dot(castDirection, n);
      const engine::Vec3 ballCentre = ball->transform().position();
      guideLine->DrawLineSource(ghost, ghost + tangent * AimLength());
      guideLine->DrawLineTarget(ballCentre, ballCentre - n * AimLength());
      cueRotationSpeed = accuracyModeCueRotSpeed;
    } else {
      allowed = false;
    }
  } else {
    cueRotationSpeed = 1.0f;
    guideLine->HideLineSource();
    guideLine->HideLineTarget();
  }
  guideLine->DrawGhostBall(ghost, allowed);
  if (!allowed) {
    guideLine->HideLineSource();
    guideLine->HideLineTarget();
  }
}

// ---- Placement and turning ----

engine::Vec3 CueController::CueBallCentre() const {
  return cueBall ? cueBall->transform().position() : engine::Vec3(0.0f);
}

engine::Vec3 CueController::Forward() const {
  // A cue pointing straight up or down has no heading once flattened; +z stands in, so callers get
  // a unit vector.
  const engine::Vec3 f = engine::Normalize(Flat(transform().forward()));
  return f == engine::Vec3(0.0f) ? engine::Vec3(0.0f, 0.0f, 1.0f) : f;
}

engine::Vec3 CueController::Right() const { return engine::Cross(UP, Forward()); }

void CueController::SetCuePosition() {
  if (!cueBall) return;
  const engine::Vec3 centre = CueBallCentre();
  // Keeps the side of the ball the cue is already on and corrects only its distance and facing. A
  // cue exactly on the centre has no side, so its heading decides.
  engine::Vec3 dir = engine::Normalize(Flat(centre - transform().position()));
  if (dir == engine::Vec3(0.0f)) dir = Forward();
  // With the default offset of 0.7, a slider value of 0.6 draws the cue back by 0.4, to 1.1.
  const float distance = offsetFromCueBall + (cueSlider ? cueSlider->Value() : 0.0f) / 1.5f;
  transform().SetPosition(centre - dir * distance);
  transform().LookAt(centre);
}

void CueController::RotateCue(float angle) {
  if (!cueBall) return;
  transform().RotateAround(CueBallCentre(), UP, angle);
}

float CueController::GetAngle(const engine::Vec3& point) const {
  return engine::Angle(Forward(), Flat(point - CueBallCentre()));
}

void CueController::LookAt(const engine::Vec3& point) {
  // Placing the cue first makes it face the ball, so the angle is measured from a true aiming
  // line.
  SetCuePosition();
  float a = GetAngle(point);
  // Turns clockwise up to a right angle, otherwise the other way round by the same angle.
  if (std::fabs(a) > 90.0f) a = -a;
  RotateCue(a);
}

// ---- Looks and stats ----

void CueController::SetCueOpacity(float opacity) {
  if (cueSpriteRenderer) cueSpriteRenderer->color.a = opacity;
  if (guideLine) guideLine->SetGuideLineOpacity(opacity);
}

void CueController::SetStats(const std::string& cueId) {
  PlayerInfo* profile = PlayerInfo::Instance();
  if (!profile) return;
  // A profile started straight in a match has no cue selected yet.
  std::optional<CueStats> stats = profile->GetCue(cueId);
  if (!stats) stats = FreeCue(*profile);
  // With neither the chosen cue nor a free one in the catalogue, the current picture and figures
  // stay.
  if (!stats) return;
  if (cueSpriteRenderer) SetCueSprite(CueSprite(stats->cueSprite));
  SetMinStrength(stats->minStrength);
  SetMaxStrength(stats->maxStrength);
  SetMaxSpin(stats->maxSpin);
  SetAimLength(stats->aimLength);
  SetMaxTimePerMove(stats->timePerMove);
}

void CueController::SetCueSprite(std::shared_ptr<engine::Sprite> sprite) {
  if (cueSpriteRenderer) cueSpriteRenderer->sprite = std::move(sprite);
}
