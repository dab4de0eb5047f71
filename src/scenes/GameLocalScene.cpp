#include "scenes/GameLocalScene.h"

#include "match/Ball_Local.h"
#include "match/BallCollector.h"
#include "match/ObjectFollower.h"
#include "match/Pocket.h"
#include "match/PointGroup.h"
#include "match/PoolManager_Local.h"
#include "match/Table.h"
#include "match/TableBody.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Art.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/PlayerTemplates.h"
#include "scenes/DisplayBuilders.h"
#include "screens/Loader.h"
#include "screens/GameUI.h"

#include <string>

namespace {

using engine::Vec3;

constexpr float R = TableBody::BALL_RADIUS;

// A ball slower than this (m/s) stops dead; its roll at that speed is STOP_SPEED / R rad/s, so
// the spin threshold sits just above it and the two stop together.
constexpr float STOP_SPEED = 0.012f;
constexpr float STOP_SPIN = 0.5f;
// Speed kept when a ball meets a cushion, on top of the cushion's own bounce.
constexpr float RAIL_DAMPING = 0.92f;

// The pocket roll: slow enough to read as a drop, quick enough not to hold up the next turn.
constexpr float POCKET_SPEED = 0.35f;
constexpr float POCKET_SPIN = 12.0f;
// The tray roll: a visible run down the tray, the ball turning as it rolls.
constexpr float TRAY_SPEED = 0.9f;
constexpr float TRAY_SPIN = TRAY_SPEED / R;

// The tray runs down the right of the table from its entry (top) to its far end (bottom); +z
// points from the far end back to the entry. Fifteen balls at 1.05 diameters fill 0.9 m.
constexpr float TRAY_X = 1.56f;
constexpr float TRAY_ENTRY_Z = 0.5f;
constexpr float TRAY_END_Z = -0.46f;

constexpr float CUE_BALL_INDICATOR_SIZE = 0.24f;
constexpr float BALL_IN_HAND_INDICATOR_SIZE = 0.11f;

const char* HEAD_STRING_AREA_SVG =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="400" viewBox="0 0 200 400">
  <rect x="3" y="3" width="194" height="394" rx="40" fill="#ffffff" fill-opacity="0.10"
        stroke="#ffffff" stroke-opacity="0.55" stroke-width="4" stroke-dasharray="14 10"/>
</svg>)";

const char* TRAY_SVG =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="1000" viewBox="0 0 80 1000">
  <rect x="2" y="2" width="76" height="996" rx="38" fill="#2a1a10" stroke="#6b4426" stroke-width="4"/>
  <rect x="12" y="12" width="56" height="976" rx="28" fill="#120b06"/>
</svg>)";

const char* BALL_IN_HAND_SVG =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">
  <g fill="#ffffff" stroke="#1b1b1b" stroke-width="3" stroke-linejoin="round">
    <path d="M64 6 L80 26 L70 26 L70 44 L58 44 L58 26 L48 26 Z"/>
    <path d="M64 122 L80 102 L70 102 L70 84 L58 84 L58 102 L48 102 Z"/>
    <path d="M6 64 L26 48 L26 58 L44 58 L44 70 L26 70 L26 80 Z"/>
    <path d="M122 64 L102 48 L102 58 L84 58 L84 70 L102 70 L102 80 Z"/>
  </g>
</svg>)";

engine::SceneObject& Point(const std::string& name, const Vec3& at,
                           engine::SceneObject* parent = nullptr) {
  engine::SceneObject& point = engine::CreateObject(name, parent);
  point.transform().SetPosition(at);
  return point;
}

// A flat sprite on the cloth, seen from the camera above.
engine::SpriteRenderer& FlatSprite(engine::SceneObject& object,
                                   std::shared_ptr<engine::Sprite> sprite, engine::Vec2 size,
                                   int sortingOrder) {
  object.transform().SetEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
  auto& renderer = object.AddComponent<engine::SpriteRenderer>();
  renderer.sprite = std::move(sprite);
  renderer.SetSize(size);
  renderer.sortingOrder = sortingOrder;
  return renderer;
}

// An invisible box whose world bounds are `area`.
engine::MeshRenderer& AreaMesh(const std::string& name, const engine::Bounds& area) {
  engine::SceneObject& object = Point(name, area.center);
  auto& mesh = object.AddComponent<engine::MeshRenderer>();
  mesh.mesh = engine::Mesh::Box(area.Size());
  mesh.SetEnabled(false);
  return mesh;
}

// The path of a pocketed ball from the mouth down into the table's body, under the cloth.
PointGroup& PocketPath(int index, const Vec3& opening) {
  const Vec3 outward = engine::Normalize(Vec3(opening.x, 0.0f, opening.z));
  engine::SceneObject& group = engine::CreateObject("PocketPath" + std::to_string(index));
  Point("Node0", opening + outward * 0.03f + Vec3(0.0f, -0.06f, 0.0f), &group);
  Point("Node1", opening + outward * 0.05f + Vec3(0.0f, -0.12f, 0.0f), &group);
  auto& path = group.AddComponent<PointGroup>();
  path.lineColor = engine::Color::Hex(0xffcc00);
  return path;
}

}  // namespace

void GameLocalScene::ConfigureLayers() {
  engine::Physics::ResetLayerCollisions();
  TableBody::ConfigureLayers();
  // The tray's row comes from its moving end node, not from contact: pocketed balls pass
  // through one another, so two that reach the tray together cannot jam against the last one.
  engine::Physics::IgnoreLayerCollision(0, 0);
  for (int layer = 0; layer < engine::Physics::kLayerCount; ++layer)
    engine::Physics::IgnoreLayerCollision(AI_POCKET_DETECTOR_LAYER, layer);
}

engine::SceneObject& GameLocalScene::BuildCamera() {
  engine::SceneObject& camera = Point("Main Camera", Vec3(0.12f, CAMERA_HEIGHT, 0.05f));
  camera.tag = "MainCamera";
  camera.transform().SetEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
  auto& view = camera.AddComponent<engine::Camera>();
  view.fieldOfView = 60.0f;
  // Framed for a landscape phone; a squarer window (a tablet, a resized window) sees more
  // above and below, never less from side to side.
  view.minimumAspect = 16.0f / 9.0f;
  view.backgroundColor = engine::Color::Hex(0x0e1620);
  return camera;
}

Table& GameLocalScene::BuildTable() {
  TableBody::Parts body = TableBody::Build();
  engine::SceneObject& root = *body.root;

  engine::SceneObject& top = engine::CreateObject("TableTop", &root);
  auto& picture =
      FlatSprite(top, engine::Art::Load("tables/classic.svg", Table::PICTURE_PIXELS_PER_METRE),
                 engine::Vec2(2.84f, 1.57f), -10);
  // The cloth and its markings lie beneath every ball, cue and guide: drawn once and kept.
  picture.backdrop = true;

  const engine::Bounds headArea = TableBody::HeadStringAreaBounds();
  engine::SceneObject& marking =
      Point("HeadStringArea", Vec3(headArea.center.x, 0.0005f, headArea.center.z));
  FlatSprite(marking, engine::Art::FromSvg(HEAD_STRING_AREA_SVG, "head_string_area"),
             engine::Vec2(headArea.Size().x + 2.0f * R, headArea.Size().z + 2.0f * R), -9)
      .backdrop = true;

  auto& table = root.AddComponent<Table>();
  table.tableRenderer.Reset(&picture);
  table.headSpot.Reset(&Point("HeadSpot", TableBody::HeadSpot()));
  table.footSpot.Reset(&Point("FootSpot", TableBody::FootSpot()));
  table.centerPoint.Reset(&Point("CenterPoint", TableBody::CenterPoint()));
  table.playingAreaMesh.Reset(&AreaMesh("PlayingArea", TableBody::PlayingAreaBounds()));
  table.headStringAreaMesh.Reset(&AreaMesh("HeadStringAreaBounds", headArea));
  table.headStringArea.Reset(&marking);

  const auto openings = TableBody::PocketPositions();
  for (std::size_t i = 0; i < body.pockets.size() && i < openings.size(); ++i) {
    auto& pocket = body.pockets[i]->AddComponent<Pocket>();
    pocket.path.Reset(&PocketPath(static_cast<int>(i + 1), openings[i]));
    pocket.ballVelInPocket = POCKET_SPEED;
    pocket.ballAngVelInPocket = POCKET_SPIN;
    pocket.ballVelInCollector = TRAY_SPEED;
    pocket.ballAngVelInCollector = TRAY_SPIN;
  }
  return table;
}

PointGroup& GameLocalScene::BuildTray() {
  engine::SceneObject& tray = engine::CreateObject("BallCollector");
  Point("Entry", Vec3(TRAY_X, R, TRAY_ENTRY_Z), &tray);
  Point("End", Vec3(TRAY_X, R, TRAY_END_Z), &tray);
  auto& points = tray.AddComponent<PointGroup>();
  points.lineColor = engine::Color::Hex(0x33ccff);

  auto& sound = tray.AddComponent<engine::AudioSource>();
  sound.volume = 0.6f;
  auto& collector = tray.AddComponent<BallCollector>();
  collector.collectorSound = engine::AudioClips::RollingLoop();

  const float length = TRAY_ENTRY_Z - TRAY_END_Z + 4.0f * R;
  engine::SceneObject& picture =
      Point("TrayPicture", Vec3(TRAY_X, -0.001f, 0.5f * (TRAY_ENTRY_Z + TRAY_END_Z)));
  FlatSprite(picture, engine::Art::FromSvg(TRAY_SVG, "ball_tray"), engine::Vec2(3.0f * R, length),
             -10)
      .backdrop = true;
  return points;
}

void GameLocalScene::BuildPocketDetectors() {
  // Each detector stands in the pocket's opening at ball height, as wide as the mouth: a ball
  // sent at it would drop.
  const auto openings = TableBody::PocketPositions();
  for (std::size_t i = 0; i < openings.size(); ++i) {
    const bool corner = i < 4;
    const Vec3 at = openings[i];
    engine::SceneObject& detector =
        Point("AIPocketDetector" + std::to_string(i + 1), Vec3(at.x, R, at.z));
    detector.tag = "AIPocketDetector";
    detector.layer = AI_POCKET_DETECTOR_LAYER;
    if (corner) detector.transform().SetEulerAngles(Vec3(0.0f, 45.0f, 0.0f));
    auto& box = detector.AddComponent<engine::BoxCollider>();
    box.SetSize(corner ? Vec3(0.8f * TableBody::CORNER_MOUTH, 2.0f * R, 0.04f)
                       : Vec3(0.8f * TableBody::SIDE_MOUTH, 2.0f * R, 0.04f));
    box.SetTrigger(true);
  }
}

void GameLocalScene::SetUp(PoolManager& poolManager, Table& table, PointGroup& tray,
                           GameUI* gameUI) {
  poolManager.table.Reset(&table);
  poolManager.cueBallPrefab = CueBallTemplate();
  poolManager.ballPrefabs.clear();
  for (int number = 1; number <= 15; ++number)
    poolManager.ballPrefabs.push_back(ObjectBallTemplate(number));
  poolManager.ballCollectorPoints.Reset(&tray);
  poolManager.gameUI.Reset(gameUI);
  poolManager.cueBallIndicatorPrefab = CueBallIndicatorTemplate();
  poolManager.ballInHandIndicatorPrefab = BallInHandIndicatorTemplate();
  poolManager.rackSound = engine::AudioClips::Rack();
  poolManager.foulSound = engine::AudioClips::FoulBuzz();
}

namespace {
/// One sphere for every ball on the table: each is drawn ray-cast on a quad, so the mesh is only
/// its shape, and sixteen copies of it held 1.8 MiB.
std::shared_ptr<engine::Mesh> BallSphere() {
  static std::weak_ptr<engine::Mesh> shared;
  std::shared_ptr<engine::Mesh> sphere = shared.lock();
  if (!sphere) shared = sphere = engine::Mesh::Sphere();
  return sphere;
}
}  // namespace

engine::Template GameLocalScene::BallTemplate(int number, AddBall addBall) {
  return {"Ball " + std::to_string(number), [number, addBall](engine::SceneObject& root) {
            TableBody::MakeBall(
                root, number == 0 ? TableBody::CUE_BALL_LAYER : TableBody::OBJECT_BALL_LAYER);
            root.AddComponent<engine::AudioSource>();
            engine::SceneObject& face = engine::CreateObject("Face", &root);
            face.transform().SetLocalScale(Vec3(2.0f * R));
            auto& mesh = face.AddComponent<engine::MeshRenderer>();
            mesh.mesh = BallSphere();
            mesh.material = engine::Material::Create();

            Ball& ball = addBall(root);
            ball.ballNumber = number;
            ball.stopThreshold = STOP_SPEED;
            ball.stopThresholdAngular = STOP_SPIN;
            ball.railDamping = RAIL_DAMPING;
            ball.maxAngularVelocity = TableBody::BALL_MAX_ANGULAR_VELOCITY;
            ball.ballTexture = engine::Art::BallTexture(number);
            ball.ballCollisionSound = engine::AudioClips::BallClick();
            ball.railCollisionSound = engine::AudioClips::CushionThud();
            ball.pocketSound = engine::AudioClips::PocketDrop();
            ball.ballCollectorSound = engine::AudioClips::RollingLoop();
          }};
}

namespace {
Ball& AddLocalBall(engine::SceneObject& root) { return root.AddComponent<Ball_Local>(); }
}  // namespace

engine::Template GameLocalScene::CueBallTemplate() { return BallTemplate(0, AddLocalBall); }

engine::Template GameLocalScene::ObjectBallTemplate(int number) {
  return BallTemplate(number, AddLocalBall);
}

engine::Template GameLocalScene::CueBallIndicatorTemplate() {
  return {"CueBallIndicator", [](engine::SceneObject& root) {
            // On the cloth under the cue ball; its width also sets how near the ball a finger
            // must land to pick it up.
            auto& follower = root.AddComponent<ObjectFollower>();
            follower.offset = Vec3(0.0f, -R + 0.001f, 0.0f);
            FlatSprite(root, engine::Art::Load("game/cue_ball_indicator.svg"),
                       engine::Vec2(CUE_BALL_INDICATOR_SIZE), -4);
          }};
}

engine::Template GameLocalScene::BallInHandIndicatorTemplate() {
  return {"BallInHandIndicator", [](engine::SceneObject& root) {
            // Just above the cue ball on the screen, until the first touch.
            auto& follower = root.AddComponent<ObjectFollower>();
            follower.offset = Vec3(0.0f, R + 0.002f, 2.6f * R);
            FlatSprite(root, engine::Art::FromSvg(BALL_IN_HAND_SVG, "ball_in_hand"),
                       engine::Vec2(BALL_IN_HAND_INDICATOR_SIZE), 5);
          }};
}

void GameLocalScene::Build() {
  // The shared services (profile, pop-ups, navigation, sound), when the game starts here.
  engine::Instantiate(Loader::Prefab());
  engine::SceneObject& controller = engine::CreateObject("PoolManager");
  auto& poolManager = controller.AddComponent<PoolManager_Local>();
  // The players, their cues with the guide line, and the shot controls.
  PlayerTemplates::WireLocalMatch(poolManager, BuildAround(poolManager));
}

GameUI& GameLocalScene::BuildAround(PoolManager& poolManager) {
  ConfigureLayers();
  BuildCamera();
  Table& table = BuildTable();
  PointGroup& tray = BuildTray();
  BuildPocketDetectors();
  GameUI& gameUI = screens::BuildMatchDisplay(&poolManager);
  SetUp(poolManager, table, tray, &gameUI);
  return gameUI;
}
