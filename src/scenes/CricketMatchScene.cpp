#include "scenes/CricketMatchScene.h"

#include <cmath>
#include <string>

#include "scenes/CricketUi.h"
#include "cricket/AutoBatter.h"
#include "cricket/Ball1.h"
#include "cricket/BallDataFile.h"
#include "cricket/GameManager1.h"
#include "cricket/MatchChoices.h"
#include "cricket/HitData.h"
#include "cricket/OnHitByBallAnimate.h"
#include "cricket/PersonArt.h"
#include "cricket/PersonMessageHandler.h"
#include "cricket/PitchData.h"
#include "cricket/TeamData.h"
#include "cricket/TournamentManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Art.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteAnimator.h"
#include "platform/render/SpriteRenderer.h"

namespace scenes {

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// The ground, in metres: the stumps at the batter's end stand at the origin and the pitch runs
// down +z to the bowler's stumps; the middle of the ground is ten metres down it.
constexpr float PITCH_LENGTH = 20.12f;
constexpr Vec3 GROUND_CENTRE{0.0f, 0.0f, 10.0f};
constexpr float ROPE_RADIUS = 36.5f;    // a four reaches it along the ground
constexpr float STANDS_RADIUS = 47.0f;  // a six lands here
constexpr float BALL_DIAMETER = 0.11f;  // a little large, so it can be followed on a phone
// Each segment is a collider the physics world looks at every step, so the rings have few:
// each segment is half a metre longer than its share of the ring and overlaps the next, so the
// ring stays closed.
constexpr int ROPE_SEGMENTS = 24;
constexpr int STANDS_SEGMENTS = 20;

SceneObject& Object(const std::string& name, const Vec3& at, SceneObject* parent = nullptr) {
  SceneObject& o = engine::CreateObject(name, parent);
  o.transform().SetPosition(at);
  return o;
}

engine::SpriteRenderer& FlatSprite(const std::string& name, const std::string& art, const Vec3& at,
                                   Vec2 size, int order) {
  SceneObject& o = Object(name, at);
  o.transform().SetEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
  auto& r = o.AddComponent<engine::SpriteRenderer>();
  r.sprite = engine::Art::Load(art);
  r.SetSize(size);
  r.sortingOrder = order;
  return r;
}

void BuildCamera() {
  // Behind and above the batter's stumps, looking down the pitch, as a broadcast frames it.
  SceneObject& camera = Object("Main Camera", Vec3(0.0f, 3.1f, -7.2f));
  camera.tag = "MainCamera";
  camera.transform().SetRotation(
      engine::LookRotation(Vec3(0.0f, 0.95f, 17.0f) - Vec3(0.0f, 3.1f, -7.2f)));
  auto& view = camera.AddComponent<engine::Camera>();
  view.fieldOfView = 38.0f;
  view.farClipPlane = 200.0f;
  view.minimumAspect = 16.0f / 9.0f;
  view.backgroundColor = engine::Color::Hex(0x8cc4ec);
}

// A ring of boxes around the middle of the ground, tagged so the ball hides when it gets there.
void Ring(const std::string& name, float radius, float height, float depth, int segments) {
  SceneObject& ring = Object(name, GROUND_CENTRE);
  for (int i = 0; i < segments; ++i) {
    const float a = 2.0f * engine::kPi * float(i) / float(segments);
    SceneObject& s = Object(name + "Segment",
                            GROUND_CENTRE + Vec3(std::sin(a), 0.0f, std::cos(a)) * radius +
                                Vec3(0.0f, height / 2.0f, 0.0f),
                            &ring);
    s.tag = "HideBall";
    s.transform().SetRotation(engine::AngleAxis(a * 180.0f / engine::kPi, Vec3(0, 1, 0)));
    s.AddComponent<engine::BoxCollider>().SetSize(
        Vec3(2.0f * engine::kPi * radius / float(segments) + 0.5f, height, depth));
  }
}

}  // namespace

void BuildCricketGround() {
  SceneObject& ground = Object("Ground", Vec3(0.0f, -0.5f, GROUND_CENTRE.z));
  auto& box = ground.AddComponent<engine::BoxCollider>();
  box.SetSize(Vec3(220.0f, 1.0f, 220.0f));
  engine::PhysicsMaterial turf;
  turf.friction = 0.35f;
  turf.rollingFriction = 0.22f;
  turf.restitution = 0.45f;
  box.SetMaterial(turf);
  // The turf, the pitch and the crowd lie behind everyone and everything that moves: drawn
  // once and kept while the camera stands still, as the pool table's cloth is.
  FlatSprite("Field", "cricket/field.svg", GROUND_CENTRE, Vec2(100.0f, 100.0f), -20).backdrop =
      true;
  FlatSprite("Pitch", "cricket/pitch.svg", Vec3(0.0f, 0.005f, PITCH_LENGTH / 2.0f),
             Vec2(3.05f, 22.6f), -19)
      .backdrop = true;
  Ring("Rope", ROPE_RADIUS, 0.35f, 0.6f, ROPE_SEGMENTS);
  Ring("Stands", STANDS_RADIUS, 40.0f, 2.0f, STANDS_SEGMENTS);
  // The crowd all round the far side.
  for (int i = -5; i <= 5; ++i) {
    const float a = float(i) * 17.0f * engine::kPi / 180.0f;
    SceneObject& stand = Object(
        "Stand", GROUND_CENTRE + Vec3(std::sin(a), 0.0f, std::cos(a)) * (STANDS_RADIUS + 2.0f));
    stand.transform().SetRotation(engine::AngleAxis(a * 180.0f / engine::kPi, Vec3(0, 1, 0)));
    auto& r = stand.AddComponent<engine::SpriteRenderer>();
    // Some 200 pixels across at the far side of the ground: the picture is made for twice that.
    r.sprite = engine::Art::Load("cricket/stand.svg", 100.0f, Vec2(0.5f, 0.0f), 400);
    r.SetSize(Vec2(15.5f, 5.2f));
    r.sortingOrder = -18;
    r.backdrop = true;
  }
}

namespace {

engine::SpriteRenderer& Stumps(const std::string& name, float z) {
  SceneObject& o = Object(name, Vec3(0.0f, 0.0f, z));
  auto& r = o.AddComponent<engine::SpriteRenderer>();
  r.sprite = engine::Art::Load("cricket/stumps.svg", 200.0f, Vec2(0.5f, 0.0f));
  r.SetSize(Vec2(0.23f, 0.72f));
  return r;
}

// A person: a sprite on its feet, animated by its poses in its side's kit.
engine::SpriteAnimator& Person(const std::string& name, const Vec3& at,
                               const std::shared_ptr<engine::Material>& kit,
                               std::vector<cricket::PoseClip> clips, const std::string& resting,
                               float height = 1.9f) {
  SceneObject& o = Object(name, at);
  auto& r = o.AddComponent<engine::SpriteRenderer>();
  r.SetSize(Vec2(height * 2.0f / 3.0f, height));
  auto& animator = o.AddComponent<engine::SpriteAnimator>();
  animator.restingAnimation = resting;
  auto& art = o.AddComponent<cricket::PersonArt>();
  art.kit = kit;
  art.clips = std::move(clips);
  art.height = height;
  return animator;
}

engine::SpriteAnimator& Fielder(const std::string& name, const Vec3& at,
                                const std::shared_ptr<engine::Material>& kit) {
  engine::SpriteAnimator& animator =
      Person(name, at, kit, cricket::PersonArt::FielderClips(), "Ready");
  SceneObject& o = animator.sceneObject();
  // The ball ends in a fielder's hands: it hides there, and the fielder gathers it.
  o.tag = "HideBall";
  auto& box = o.AddComponent<engine::BoxCollider>();
  box.SetSize(Vec3(1.6f, 2.2f, 1.6f));
  box.SetCenter(Vec3(0.0f, 1.1f, 0.0f));
  o.AddComponent<cricket::OnHitByBallAnimate>().animation = "Field";
  return animator;
}

cricket::Ball1& BuildBall() {
  SceneObject& o = Object("CricketBall", Vec3(0.0f, 1.0f, 19.0f));
  o.transform().SetLocalScale(Vec3(BALL_DIAMETER));
  auto& mesh = o.AddComponent<engine::MeshRenderer>();
  mesh.mesh = engine::Mesh::Sphere(24, 12);
  mesh.material = engine::Material::Create(engine::Color::Hex(0xb3121b));
  mesh.material->glossiness = 0.6f;
  auto& body = o.AddComponent<engine::RigidBody>();
  body.SetMass(0.16f);
  auto& collider = o.AddComponent<engine::SphereCollider>();
  collider.SetRadius(0.5f);
  engine::PhysicsMaterial leather;
  leather.friction = 0.35f;
  leather.rollingFriction = 0.22f;
  leather.restitution = 0.45f;
  collider.SetMaterial(leather);
  auto& ball = o.AddComponent<cricket::Ball1>();
  o.SetActive(false);  // shown at the first release
  return ball;
}

}  // namespace

void BuildCricketMatchScene() {
  engine::Physics::ResetLayerCollisions();
  BuildCamera();
  BuildCricketGround();

  SceneObject& data = Object("CricketData", Vec3(0.0f));
  // The team file is read as the component is made, and a team may hold as many players as the
  // batting card has rows.
  static_assert(cricket::TeamData::Needs{}.maxPlayers == CricketUi::kCardRows);
  data.AddComponent<cricket::TeamData>();
  auto& tournament = data.AddComponent<cricket::TournamentManager>();
  tournament.pools = {{{0, 1, 2, 3, 4, 5, 6}, {}}, {{7, 8, 9, 10, 11, 12, 13}, {}}};

  cricket::BallDataFile balls = cricket::BallDataFile::Load();
  if (!balls.error.empty()) engine::Log::Error("Cricket: " + balls.error);
  auto& pitchData = data.AddComponent<cricket::PitchData>();
  pitchData.pitches = balls.pitches;
  SceneObject& battingPoint = Object("BattingPoint", balls.battingPoint);
  auto& hitData = battingPoint.AddComponent<cricket::HitData>();
  hitData.hits = balls.hits;

  auto batting = engine::Material::Create();
  auto fielding = engine::Material::Create();
  SceneObject& managerObject = Object("GameManager", Vec3(0.0f));
  auto& gm = managerObject.AddComponent<cricket::GameManager1>();
  gm.batterMaterial = batting;
  gm.fielderMaterial = fielding;
  gm.pitchData.Reset(&pitchData);
  gm.hitdata.Reset(&hitData);
  gm.ball.Reset(&BuildBall());
  gm.sounds.Reset(&managerObject.AddComponent<engine::AudioSource>());
  // The menu's choices: the overs set the innings and its targets, the difficulty the timing.
  const cricket::MatchChoices chosen = cricket::MatchChoices::Load();
  gm.oversPerGame = chosen.Overs();
  gm.goodHitWidth = chosen.GoodHitWidth();
  tournament.runsRequiredProgression = chosen.Targets(tournament.runsRequiredProgression);
  managerObject.AddComponent<cricket::AutoBatter>();

  // The people: the batter just in front of his stumps, the bowler at the far end, four
  // fielders where the hit flights go, and the keeper crouched behind the stumps.
  engine::SpriteRenderer& stumps = Stumps("Stumps", 0.0f);
  Stumps("FarStumps", PITCH_LENGTH);
  gm.batter = Person("Batter", Vec3(-0.55f, 0.0f, 1.15f), batting,
                     cricket::PersonArt::BatterClips(), "Idle");
  gm.batter->sceneObject().AddComponent<cricket::PersonMessageHandler>();
  gm.pitcher = Person("Bowler", Vec3(0.55f, 0.0f, PITCH_LENGTH + 0.9f), fielding,
                      cricket::PersonArt::BowlerClips(), "Ready");
  gm.pitcher->sceneObject().AddComponent<cricket::PersonMessageHandler>();
  gm.fieldFarLeft.Reset(&Fielder("FielderFarLeft", Vec3(-20.0f, 0.0f, 32.0f), fielding));
  gm.fieldLeft.Reset(&Fielder("FielderLeft", Vec3(-10.0f, 0.0f, 16.0f), fielding));
  gm.fieldRight.Reset(&Fielder("FielderRight", Vec3(10.0f, 0.0f, 16.0f), fielding));
  gm.fieldFarRight.Reset(&Fielder("FielderFarRight", Vec3(20.0f, 0.0f, 32.0f), fielding));
  Person("Keeper", Vec3(1.3f, 0.0f, -0.9f), fielding, cricket::PersonArt::KeeperClips(), "Ready",
         1.35f);
  // Behind the keeper: whatever passes the bat is taken there.
  SceneObject& gloves = Object("KeeperGloves", Vec3(0.0f, 1.5f, -2.4f));
  gloves.tag = "HideBall";
  gloves.AddComponent<engine::BoxCollider>().SetSize(Vec3(8.0f, 3.0f, 1.0f));

  CricketUi::Build(gm, tournament, stumps);
}

}  // namespace scenes
