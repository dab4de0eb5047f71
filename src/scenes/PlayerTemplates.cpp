#include "scenes/PlayerTemplates.h"

#include "match/PoolManager_Local.h"
#include "platform/audio/AudioClips.h"
#include "platform/core/Scene.h"
#include "platform/render/Art.h"
#include "platform/render/SpriteRenderer.h"
#include "players/CueController_Local.h"
#include "players/GuideLineController.h"
#include "players/InputManager.h"
#include "players/Player_AI.h"
#include "players/Player_Local.h"
#include "players/ShotControlsKit.h"
#include "screens/GameUI.h"

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float BALL_DIAMETER = 2.0f * 0.028575f;
// The guide line's dash is 8 x 24 pixels: 6 mm wide on the table.
constexpr float LINE_PIXELS_PER_METRE = 8.0f / 0.006f;
constexpr float LINE_WIDTH = 0.006f;
// The stick floats above the balls so that it is drawn over them.
constexpr float STICK_HEIGHT = 0.06f;
constexpr int GUIDE_SORTING_ORDER = 6;
constexpr int CUE_SORTING_ORDER = 10;

void LieFlat(engine::SceneObject& object) {
  object.transform().SetEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
}

engine::Template LineTemplate() {
  return {"GuideLineSegment", [](engine::SceneObject& root) {
            LieFlat(root);
            auto& line = root.AddComponent<engine::SpriteRenderer>();
            line.sprite = engine::Art::Load("game/guide_line.svg", LINE_PIXELS_PER_METRE);
            line.drawMode = engine::SpriteRenderer::DrawMode::Tiled;
            line.SetSize(Vec2(LINE_WIDTH, 0.0f));
            line.sortingOrder = GUIDE_SORTING_ORDER;
            line.SetEnabled(false);
          }};
}

engine::Template GhostBallTemplate() {
  return {"GhostBall", [](engine::SceneObject& root) {
            LieFlat(root);
            auto& ghost = root.AddComponent<engine::SpriteRenderer>();
            ghost.sprite = engine::Art::Load("game/ghost_ball.svg");
            ghost.SetSize(Vec2(BALL_DIAMETER));
            ghost.sortingOrder = GUIDE_SORTING_ORDER;
          }};
}

}  // namespace

engine::Template PlayerTemplates::GuideLine() {
  return {"GuideLine", [](engine::SceneObject& root) {
            auto& guide = root.AddComponent<GuideLineController>();
            guide.linePrefab = LineTemplate();
            guide.ghostBallPrefab = GhostBallTemplate();
            guide.allowedGhostBallSprite = engine::Art::Load("game/ghost_ball.svg");
            guide.restrictedGhostBallSprite = engine::Art::Load("game/ghost_ball_restricted.svg");
          }};
}

void PlayerTemplates::FitCue(engine::SceneObject& root, CueController& cue) {
  // The picture's tip (its +x) points along the cue's forward axis, face up.
  engine::SceneObject& stick = engine::CreateObject("Stick", &root);
  stick.transform().SetLocalPosition(Vec3(0.0f, STICK_HEIGHT, 0.0f));
  stick.transform().SetLocalEulerAngles(Vec3(90.0f, 0.0f, 90.0f));
  auto& picture = stick.AddComponent<engine::SpriteRenderer>();
  picture.sortingOrder = CUE_SORTING_ORDER;

  cue.cueSpriteRenderer.Reset(&picture);
  cue.disabledOpacity = CUE_DISABLED_OPACITY;
  cue.offsetFromCueBall = CUE_OFFSET_FROM_CUE_BALL;
  cue.guideLinePrefab = GuideLine();
  cue.accuracyModeCueRotSpeed = CUE_ACCURACY_ROTATION_SPEED;
  cue.hitSound = engine::AudioClips::CueHit();
}

engine::Template PlayerTemplates::Cue() {
  return {"Cue", [](engine::SceneObject& root) {
            FitCue(root, root.AddComponent<CueController_Local>());
          }};
}

engine::Template PlayerTemplates::HumanPlayer() {
  return {"Player",
          [](engine::SceneObject& root) { root.AddComponent<Player_Local>().cuePrefab = Cue(); }};
}

// The sweep speeds set how long the search takes and how close to a pocket's edge it aims. At
// 150 degrees a second a revolution of the empty table takes under two and a half seconds; over a
// ball it may pot the sweep slows to 40 degrees a second, two thirds of a degree per frame at 60
// frames a second. Played against itself over thirty matches the search found its shot in a
// median of 3.6 s (nine in ten within 5 s, never near the 20 s timer), and the computer potted
// about half of its shots: a frame's step moves the object ball's line by several centimetres at
// a metre, so the aim lands anywhere across the pocket's mouth and cuts often catch a jaw. Add
// that it never plays for position or safe, and scratches about one turn in eight: an opponent
// that punishes a miss but can be beaten.
engine::Template PlayerTemplates::ComputerPlayer() {
  return {"PlayerAI", [](engine::SceneObject& root) {
            auto& player = root.AddComponent<Player_AI>();
            player.cuePrefab = Cue();
            player.cueRotationSpeedNormal = AI_SWEEP_SPEED;
            player.cueRotationSpeedAccuracy = AI_SWEEP_SPEED_ON_BALL;
          }};
}

void PlayerTemplates::WireControls(GameUI& gameUI) {
  InputManager* input = engine::FindObjectOfType<InputManager>(true);
  if (!input) input = &engine::CreateObject("InputManager").AddComponent<InputManager>();
  input->sensitivityTouch = TOUCH_SENSITIVITY;
  if (!gameUI.cueSlider) ShotControls::BuildInto(gameUI);
}

void PlayerTemplates::WireLocalMatch(PoolManager_Local& poolManager, GameUI& gameUI) {
  WireControls(gameUI);
  poolManager.playerPrefab = HumanPlayer();
  poolManager.playerPrefabAI = ComputerPlayer();
}
