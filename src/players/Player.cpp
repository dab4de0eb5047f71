/*
 * Runs one player's side of a match: taking and ending turns, placing the cue ball by hand, and
 * showing the player's identity, balls and timer on a panel. TakeTurn unlocks the input for a
 * human or starts the ComputerTurn sequence, and EndTurn shuts down either kind. Ball in hand is a
 * sequence kept going by the hasBallInHand flag; it polls the InputManager once a frame and drags
 * the ball through ClampToArea and the overlap test. OnCreate finds the scene's objects, OnStart
 * the cue ball and JoinMatch the panel, so they must run in that order.
 */
#include "players/Player.h"

#include "match/Ball.h"
#include "match/PlayerPanel.h"
#include "match/PoolManager.h"
#include "match/ShotClock.h"
#include "match/Table.h"
#include "match/Turn.h"
#include "match/TableBody.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Art.h"
#include "players/ComputerTurn.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "players/CueController.h"
#include "players/InputManager.h"
#include "players/PlayerDisplay.h"
#include "players/Slider.h"
#include "profile/PlayerInfo.h"

#include <algorithm>
#include <cmath>

namespace {

bool PrimaryPointerWentDown() {
  const engine::Touch* primary = engine::Input::GetTouch(0);
  return primary && primary->phase == engine::TouchPhase::Began;
}

// The radius of the circle about a pocket's centre that holds all of its opening: the circle
// through the noses of its two jaws. A corner's noses stand CORNER_MOUTH / sqrt 2 from the corner
// along each cushion; a side pocket's half its mouth either way along the cushion. On the cloth's
// side, the holes the table pictures draw reach no further than these circles.
float PocketRadius(std::size_t pocket) {
  // Relies on the order of TableBody::PocketPositions: indices 0 to 3 are the corners, the later
  // ones the side pockets.
  const bool corner = pocket < 4;
  return corner ? TableBody::CORNER_MOUTH / std::sqrt(2.0f) : TableBody::SIDE_MOUTH / 2.0f;
}

}  // namespace

Player::Player() {
  // Name and avatar carry a handler that leads to the panel; the id and the group are registered
  // without one.
  RegisterSyncVar(playerId_, PLAYER_ID_DIRTY_BIT);
  RegisterSyncVar(playerName_, PLAYER_NAME_DIRTY_BIT,
                  std::function<void(const std::string&)>(
                      [this](const std::string& name) { OnNameChanged(name); }));
  RegisterSyncVar(playerAvatarId_, PLAYER_AVATAR_ID_DIRTY_BIT,
                  std::function<void(const std::string&)>(
                      [this](const std::string& avatarId) { OnAvatarUpdated(avatarId); }));
  RegisterSyncVar(ballType_, BALL_TYPE_DIRTY_BIT);
}

void Player::SetCueController(::CueController* controller) { cueController_.Reset(controller); }

float Player::MaxTimePerMove() const {
  return CueController() ? CueController()->MaxTimePerMove() : 0.0f;
}

// ---- Virtual operations ----

void Player::OnCreate() {
  poolManager.Reset(engine::FindObjectOfType<PoolManager>());
  inputManager.Reset(engine::FindObjectOfType<InputManager>());
  gameUI.Reset(engine::FindObjectOfType<PlayerDisplay>());
}

void Player::OnStart() {
  // Without a match controller cueBall stays empty, and SetCueBallPosition then does nothing.
  Ball* ball = poolManager ? poolManager->CueBall() : nullptr;
  cueBall.Reset(ball ? &ball->sceneObject() : nullptr);
}

void Player::HandleNameChange(const std::string& name) {
  // The field is written first because the panel is filled from playerName(), not from the
  // argument.
  NetworkplayerName(name);
  if (ui_) ui_->SetNameTxt(playerName());
}

void Player::HandleAvatarUpdate(const std::string& avatarId) {
  NetworkplayerAvatarId(avatarId);
  PlayerInfo* profile = PlayerInfo::Instance();
  if (!ui_ || !profile) return;
  if (auto avatar = profile->GetAvatar(playerAvatarId())) ui_->SetAvatar(AvatarSprite(*avatar));
}

void Player::TakeBallInHand(bool behindHeadString) {
  // The flag must be up before the sequence starts, since BallInHandCo loops only while it is set.
  // The sequence is virtual, so a derived player can place the ball its own way.
  SetHasBallInHand(true);
  StartSequence(BallInHandCo(behindHeadString));
}

// However ball in hand ends (the ball put down, a shot, the clock running out while the ball is
// held), nothing of it stays on the table: the head-string marking goes with the indicators.
void Player::EndBallInHand() {
  // Clearing the flag is also what stops BallInHandCo: its loop sees it on the next pass and
  // finishes.
  SetHasBallInHand(false);
  if (!poolManager) return;
  poolManager->DisableBallInHandIndicator();
  poolManager->DisableCueBallIndicator();
  if (Table* table = poolManager->PoolTable()) table->HideHeadStringArea();
}

engine::Sequence Player::BallInHandCo(bool behindHeadString) {
  if (!poolManager || !poolManager->PoolTable()) co_return;
  poolManager->EnableBallInHandIndicator();
  engine::Ref<Ball> ball(poolManager->CueBall());
  bool selected = false;
  const engine::Bounds area = behindHeadString ? poolManager->PoolTable()->HeadStringAreaBounds()
                                               : poolManager->PoolTable()->PlayingAreaBounds();
  // The ball gets a free place before any drag, so a player who never touches it can shoot from
  // there.
  PlaceCueBallAfterFoul(behindHeadString);

  while (HasBallInHand()) {
    // The sequence sleeps between frames, so what it found at the start is checked again on each
    // pass.
    if (!ball || !poolManager || !inputManager) co_return;
    const engine::Vec3 point = TouchPointOnTable();
    const TouchState state = inputManager->State();
    Table* poolTable = poolManager->PoolTable();

    // Only a touch that begins on the cue ball picks it up; the cue is switched off so that the
    // same finger doesn't also aim.
    if (state == TouchState::START && poolManager->IsCueBallSelected(point)) {
      selected = true;
      if (CueController()) CueController()->Deactivate();
      if (gameUI) gameUI->EnableControls(false);
      poolManager->EnableCueBallIndicator();
      if (behindHeadString && poolTable) poolTable->ShowHeadStringArea();
    }

    // Two tests are needed. The first leaves the ball at its last good place while the finger is
    // over another ball; the second catches a free touch point that clamping has moved onto one.
    if (selected && !poolManager->BallOverlapsOtherBalls(*ball, point, collisionCheckOffset)) {
      engine::Vec3 target = ClampToArea(point, area, ball->Radius());
      target.y = ball->transform().position().y;
      if (!poolManager->BallOverlapsOtherBalls(*ball, target, collisionCheckOffset))
        SetCueBallPosition(target);
    }

    // This comes after the move, so the ball still follows the finger in the frame of release
    // before the cue comes back.
    if (state == TouchState::END) {
      selected = false;
      if (CueController()) CueController()->Activate();
      if (gameUI) gameUI->EnableControls(true);
      poolManager->DisableCueBallIndicator();
      if (behindHeadString && poolTable) poolTable->HideHeadStringArea();
    }

    if (PrimaryPointerWentDown()) poolManager->DisableBallInHandIndicator();
    co_await engine::NextFrame();
  }
}

void Player::ReportReady() {
  isReady = true;
  if (poolManager) poolManager->OnPlayerReady();
}

void Player::TakeTurn() {
  if (CueController()) CueController()->Activate();
  if (IsComputer())
    PlayComputerTurn();
  else if (inputManager)
    inputManager->Unlock();
}

void Player::PlayComputerTurn() {
  if (inputManager) inputManager->Lock();
  if (gameUI) gameUI->EnableControls(false);
  if (!poolManager) return;
  Turn* turn = poolManager->CurrentTurn();
  // The speeds are copied at each turn, so a change to the player's template values counts from
  // its next turn.
  computer.cueRotationSpeedNormal = cueRotationSpeedNormal;
  computer.cueRotationSpeedAccuracy = cueRotationSpeedAccuracy;
  // The handle is kept so that StopComputerTurn can cut the sequence short, for instance when the
  // clock runs out.
  turnCo = StartSequence(computer.TurnCo(*poolManager, turn && turn->IsBreak()));
}

void Player::StopComputerTurn() {
  computer.Stop();
  if (turnCo.IsRunning()) StopSequence(turnCo);
  turnCo = {};
}

// The input and the power slider are left at rest for whoever plays next.
void Player::EndTurn(bool timeFoul) {
  // Stopped first, so the computer's sequence can't go on to shoot once the turn has been
  // reported.
  StopComputerTurn();
  EndBallInHand();
  // Reported before the cue and input are shut down. A next turn begun inside OnTurnTaken would
  // have its Unlock undone by the Lock below.
  ReportTurnEnd(timeFoul);
  if (CueController()) CueController()->Deactivate();
  if (gameUI) gameUI->EnableControls(false);
  if (inputManager) inputManager->Lock();
  if (gameUI && gameUI->cueSlider) gameUI->cueSlider->ResetSlider();
}

void Player::ReportTurnEnd(bool timeFoul) {
  if (poolManager) poolManager->OnTurnTaken(*this, timeFoul);
}

void Player::SetCueBallPosition(const engine::Vec3& position) {
  if (cueBall) cueBall->transform().SetPosition(position);
}

void Player::DimUI() {
  if (ui_) ui_->DimUI();
}

void Player::UnDimUI() {
  if (ui_) ui_->UnDimUI();
}

void Player::ResetTimer() {
  ShotClock* timer = ui_ ? ui_->ShotTimer() : nullptr;
  if (engine::Image* image = timer ? timer->TimerImage() : nullptr) image->fillAmount = 0.0f;
}

void Player::UpdateBallImages(std::vector<int> ballNumbers) {
  if (!ui_ || !gameUI) return;
  // Sorted so the panel reads in number order: balls 5, 2 and 7 fill the first three slots as 2,
  // 5, 7, and later slots get the empty picture. Balls beyond the last slot aren't shown.
  std::sort(ballNumbers.begin(), ballNumbers.end());
  const std::vector<engine::Ref<engine::Image>>& images = ui_->BallImages();
  for (std::size_t slot = 0; slot < images.size(); ++slot) {
    engine::Image* image = images[slot].get();
    if (!image) continue;
    image->sprite = slot < ballNumbers.size() ? gameUI->GetBallSprite(ballNumbers[slot])
                                              : gameUI->GetEmptyBallSprite();
  }
}

void Player::StopTimerSound() {
  if (ShotClock* timer = ui_ ? ui_->ShotTimer() : nullptr) timer->StopTickSound();
}

// ---- Plain operations ----

void Player::AssignBalls(BallType type) {
  // Other values, such as UNKNOWN, are ignored, so a group once given can't be cleared through
  // here.
  if (type == BallType::SOLID || type == BallType::STRIPED || type == BallType::EIGHT)
    NetworkballType(type);
}

void Player::SetTurnState() { UnDimUI(); }

void Player::SetWaitState() {
  DimUI();
  ResetTimer();
}

void Player::PlaceCueBallAfterFoul(bool behindHeadString) {
  Table* poolTable = poolManager ? poolManager->PoolTable() : nullptr;
  Ball* ball = poolManager ? poolManager->CueBall() : nullptr;
  engine::Transform* spot =
      poolTable ? (behindHeadString ? poolTable->HeadSpot() : poolTable->CenterPoint()) : nullptr;
  if (!ball || !spot) return;
  // Along +z from the spot until the place is free; only finitely many balls can block it.
  engine::Vec3 point = spot->position();
  // Each step is a little over a ball's diameter: with an offset of 0.15 it is 2.3 radii. The
  // controller is known to exist here, because the ball came from it.
  while (poolManager->BallOverlapsOtherBalls(*ball, point, collisionCheckOffset))
    point.z += 2.0f * ball->Radius() * (1.0f + collisionCheckOffset);
  SetCueBallPosition(point);
}

bool Player::CanPlaceCueBallAt(const engine::Vec3& point, bool behindHeadString) const {
  Table* poolTable = poolManager ? poolManager->PoolTable() : nullptr;
  Ball* ball = poolManager ? poolManager->CueBall() : nullptr;
  if (!poolTable || !ball) return false;
  // Must come before the distance test: a NaN passes through the clamp, and a NaN distance is
  // never greater than the tolerance, so the point would be accepted.
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return false;
  const engine::Bounds area =
      behindHeadString ? poolTable->HeadStringAreaBounds() : poolTable->PlayingAreaBounds();
  // The placement's own rule moves a point it would not take; one it takes stays put.
  const engine::Vec3 placed = ClampToArea(point, area, ball->Radius());
  if (engine::Distance(placed, point) > 1e-4f) return false;
  // No extra margin here, while dragging keeps collisionCheckOffset, so a ball put down by hand
  // isn't refused over rounding.
  return !poolManager->BallOverlapsOtherBalls(*ball, point, 0.0f);
}

// ---- Helpers ----

void Player::JoinMatch() {
  // The id must be set by now, because it picks the panel. With an id other than "1" or "2" ui_
  // stays empty and the panel calls do nothing.
  if (poolManager) poolManager->AddPlayer(*this);
  if (!gameUI) return;
  if (playerId() == "1")
    ui_.Reset(gameUI->Player1Panel());
  else if (playerId() == "2")
    ui_.Reset(gameUI->Player2Panel());
}

void Player::ShowOnPanel(std::shared_ptr<engine::Sprite> avatar) {
  if (!ui_) return;
  ui_->SetNameTxt(playerName());
  ui_->SetAvatar(std::move(avatar));
}

void Player::CreateCue() {
  if (!cuePrefab) return;
  engine::SceneObject& cueObject = engine::Instantiate(cuePrefab);
  cue_.Reset(&cueObject);
  SetCueController(cueObject.GetComponent<::CueController>());
  if (!CueController()) return;
  CueController()->owner.Reset(this);
  // Without a profile the cue keeps the stats its prefab came with.
  if (PlayerInfo* profile = PlayerInfo::Instance())
    CueController()->SetStats(profile->SelectedCue());
}

engine::Vec3 Player::ClampToArea(const engine::Vec3& point, const engine::Bounds& area,
                                 float ballRadius) {
  // The rectangle comes first and the pockets second, since the rectangle's own corners lie within
  // reach of the pockets. The height passes through unchanged.
  const engine::Vec3 min = area.Min();
  const engine::Vec3 max = area.Max();
  return KeepOffPockets(
      {std::clamp(point.x, min.x, max.x), point.y, std::clamp(point.z, min.z, max.z)}, ballRadius);
}

engine::Vec3 Player::KeepOffPockets(engine::Vec3 point, float ballRadius) {
  const auto pockets = TableBody::PocketPositions();
  for (std::size_t i = 0; i < pockets.size(); ++i) {
    const engine::Vec3 centre = pockets[i];
    // With a pocket radius of 0.06 and a ball radius of 0.03 the clearance is 0.09: a centre 0.03
    // from the pocket's moves out along the same line to 0.09.
    const float clearance = PocketRadius(i) + ballRadius;
    engine::Vec3 away(point.x - centre.x, 0.0f, point.z - centre.z);
    const float distance = engine::Length(away);
    if (distance >= clearance) continue;
    // A point on the very centre has no line back from it: it goes towards the table's middle.
    if (distance < 1e-6f) away = engine::Vec3(-centre.x, 0.0f, -centre.z);
    // The fallback direction above counts on the table's middle being at x = 0, z = 0.
    away = engine::Normalize(away) * clearance;
    point.x = centre.x + away.x;
    point.z = centre.z + away.z;
  }
  return point;
}

engine::Vec3 Player::TouchPointOnTable() const {
  engine::Camera* camera = engine::Camera::main();
  // Falling back to the ball's own position makes a drag without a camera or input leave it where
  // it is.
  if (!camera || !cueBall || !inputManager)
    return cueBall ? cueBall->transform().position() : engine::Vec3(0.0f);
  const float ballY = cueBall->transform().position().y;
  const engine::Vec2 touch = inputManager->TouchPosition();
  // The camera's height above the ball serves as the depth, which fits a camera looking straight
  // down: at height 10 over a ball at 0.5 the depth is 9.5.
  const float depth = camera->transform().position().y - ballY;
  const engine::Vec3 world = camera->ScreenToWorld(engine::Vec3(touch.x, touch.y, depth));
  return {world.x, ballY, world.z};
}

std::shared_ptr<engine::Sprite> Player::AvatarSprite(const PlayerAvatar& avatar) {
  // Catalogue pictures are paths under assets/; the art loader reads under assets/art.
  std::string path = avatar.avatarSprite;
  const std::string prefix = "art/";
  // Only a leading prefix is cut: "art/avatars/a.png" becomes "avatars/a.png", while
  // "avatars/art/a.png" stays whole.
  if (path.rfind(prefix, 0) == 0) path = path.substr(prefix.size());
  return path.empty() ? nullptr : engine::Art::Load(path);
}
