#include "match/TableBody.h"

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConvexCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <cmath>
#include <string>

using engine::Vec3;

namespace {

constexpr float HALF_LENGTH = TableBody::PLAY_LENGTH * 0.5f;
constexpr float HALF_WIDTH = TableBody::PLAY_WIDTH * 0.5f;
// How far each corner jaw's nose stands from the corner where the two nose lines would meet.
const float CORNER_JAW_OFFSET = TableBody::CORNER_MOUTH / std::sqrt(2.0f);
constexpr float CLOTH_THICKNESS = 0.05f;
// A ball counts as pocketed once it has dropped a quarter of its radius below the cloth inside a
// pocket's opening: a ball on the lip, or rattling in the jaws, is still in play.
constexpr float POCKET_TRIGGER_BOTTOM = -0.14f;
constexpr float POCKET_TRIGGER_TOP = -0.25f * TableBody::BALL_RADIUS;
constexpr float CORNER_TRIGGER_DEPTH = 0.20f;
constexpr float SIDE_TRIGGER_DEPTH = 0.14f;

engine::SceneObject& Child(const std::string& name, engine::SceneObject* parent) {
  return engine::CreateObject(name, parent);
}

}  // namespace

Vec3 TableBody::HeadSpot() { return {-HALF_LENGTH * 0.5f, BALL_RADIUS, 0.0f}; }

Vec3 TableBody::FootSpot() { return {HALF_LENGTH * 0.5f, BALL_RADIUS, 0.0f}; }

Vec3 TableBody::CenterPoint() { return {0.0f, BALL_RADIUS, 0.0f}; }

float TableBody::HeadStringX() { return -HALF_LENGTH * 0.5f; }

engine::Bounds TableBody::PlayingAreaBounds() {
  return {CenterPoint(), Vec3(HALF_LENGTH - BALL_RADIUS, 0.0f, HALF_WIDTH - BALL_RADIUS)};
}

engine::Bounds TableBody::HeadStringAreaBounds() {
  const float minX = -HALF_LENGTH + BALL_RADIUS;
  const float maxX = HeadStringX();
  return {Vec3((minX + maxX) * 0.5f, BALL_RADIUS, 0.0f),
          Vec3((maxX - minX) * 0.5f, 0.0f, HALF_WIDTH - BALL_RADIUS)};
}

std::array<Vec3, 6> TableBody::PocketPositions() {
  return {{{-HALF_LENGTH, 0.0f, -HALF_WIDTH},
           {-HALF_LENGTH, 0.0f, HALF_WIDTH},
           {HALF_LENGTH, 0.0f, -HALF_WIDTH},
           {HALF_LENGTH, 0.0f, HALF_WIDTH},
           {0.0f, 0.0f, -HALF_WIDTH},
           {0.0f, 0.0f, HALF_WIDTH}}};
}

engine::PhysicsMaterial TableBody::ClothMaterial() {
  engine::PhysicsMaterial m;
  m.friction = 0.2f;           // sliding cloth
  m.rollingFriction = 0.011f;  // a lagged ball slows at about a hundredth of g
  m.restitution = 0.0f;        // a ball does not bounce on the slate
  m.frictionCombine = engine::PhysicsCombine::Maximum;
  m.bounceCombine = engine::PhysicsCombine::Minimum;
  return m;
}

engine::PhysicsMaterial TableBody::CushionMaterial() {
  engine::PhysicsMaterial m;
  m.friction = 0.4f;
  m.restitution = 0.62f;
  m.frictionCombine = engine::PhysicsCombine::Maximum;
  m.bounceCombine = engine::PhysicsCombine::Minimum;
  return m;
}

engine::PhysicsMaterial TableBody::BallMaterial() {
  engine::PhysicsMaterial m;
  // Polished phenolic: friction between two balls is high while they slide slowly on each other
  // and falls to a hundredth when they slide fast (a fit of measured throw), and they part at
  // 0.94 of their approach speed.
  m.friction = 0.00995f;
  m.slowFriction = 0.108f;
  m.slowFade = 1.088f;
  m.restitution = 0.94f;
  return m;
}

std::vector<Vec3> TableBody::CushionPoints(const Vec3& from, const Vec3& to, const Vec3& outward,
                                           float fromJawDegrees, float toJawDegrees) {
  // The profile, as (depth into the rail, height): the nose, the undercut toe on the cloth,
  // the back of the rubber, and its top sloping down to the nose.
  struct ProfilePoint {
    float depth, height;
  };
  const ProfilePoint profile[] = {{0.0f, CUSHION_NOSE_HEIGHT},
                                  {0.012f, 0.0f},
                                  {CUSHION_DEPTH, 0.0f},
                                  {CUSHION_DEPTH, CUSHION_TOP_HEIGHT},
                                  {0.008f, CUSHION_TOP_HEIGHT}};
  const Vec3 along = engine::Normalize(to - from);
  // A jaw leaves the nose line towards the pocket, turning into the rail by 180 - angle.
  const float fromRun = 1.0f / std::tan((180.0f - fromJawDegrees) * engine::kDeg2Rad);
  const float toRun = 1.0f / std::tan((180.0f - toJawDegrees) * engine::kDeg2Rad);
  std::vector<Vec3> points;
  for (const ProfilePoint& p : profile) {
    const Vec3 lift(0.0f, p.height, 0.0f);
    points.push_back(from - along * (p.depth * fromRun) + outward * p.depth + lift);
    points.push_back(to + along * (p.depth * toRun) + outward * p.depth + lift);
  }
  return points;
}

TableBody::Parts TableBody::Build(engine::SceneObject* parent) {
  Parts parts;
  engine::SceneObject& root = Child("Table", parent);
  root.layer = TABLE_LAYER;
  parts.root = &root;

  engine::SceneObject& cloth = Child("Cloth", &root);
  cloth.layer = TABLE_LAYER;
  cloth.transform().SetPosition(Vec3(0.0f, -CLOTH_THICKNESS * 0.5f, 0.0f));
  auto& slate = cloth.AddComponent<engine::BoxCollider>();
  slate.SetSize(Vec3(PLAY_LENGTH, CLOTH_THICKNESS, PLAY_WIDTH));
  slate.SetMaterial(ClothMaterial());
  parts.cloth = &cloth;

  // Under the pockets, a floor the falling balls land on.
  engine::SceneObject& floor = Child("PocketFloor", &root);
  floor.layer = TABLE_LAYER;
  floor.transform().SetPosition(Vec3(0.0f, POCKET_TRIGGER_BOTTOM - 0.05f, 0.0f));
  floor.AddComponent<engine::BoxCollider>().SetSize(
      Vec3(PLAY_LENGTH + 1.0f, 0.1f, PLAY_WIDTH + 1.0f));

  const float c = CORNER_JAW_OFFSET;
  const float s = SIDE_MOUTH * 0.5f;
  struct Segment {
    Vec3 from, to, outward;
    float fromJaw, toJaw;
  };
  const Segment segments[] = {
      // head and foot cushions
      {{-HALF_LENGTH, 0, -HALF_WIDTH + c},
       {-HALF_LENGTH, 0, HALF_WIDTH - c},
       {-1, 0, 0},
       CORNER_JAW_DEGREES,
       CORNER_JAW_DEGREES},
      {{HALF_LENGTH, 0, HALF_WIDTH - c},
       {HALF_LENGTH, 0, -HALF_WIDTH + c},
       {1, 0, 0},
       CORNER_JAW_DEGREES,
       CORNER_JAW_DEGREES},
      // the long cushions, each in two halves either side of its side pocket
      {{-HALF_LENGTH + c, 0, -HALF_WIDTH},
       {-s, 0, -HALF_WIDTH},
       {0, 0, -1},
       CORNER_JAW_DEGREES,
       SIDE_JAW_DEGREES},
      {{s, 0, -HALF_WIDTH},
       {HALF_LENGTH - c, 0, -HALF_WIDTH},
       {0, 0, -1},
       SIDE_JAW_DEGREES,
       CORNER_JAW_DEGREES},
      {{-HALF_LENGTH + c, 0, HALF_WIDTH},
       {-s, 0, HALF_WIDTH},
       {0, 0, 1},
       CORNER_JAW_DEGREES,
       SIDE_JAW_DEGREES},
      {{s, 0, HALF_WIDTH},
       {HALF_LENGTH - c, 0, HALF_WIDTH},
       {0, 0, 1},
       SIDE_JAW_DEGREES,
       CORNER_JAW_DEGREES},
  };
  int n = 0;
  for (const Segment& seg : segments) {
    engine::SceneObject& cushion = Child("Cushion" + std::to_string(++n), &root);
    cushion.layer = TABLE_LAYER;
    cushion.tag = "Rail";
    auto& hull = cushion.AddComponent<engine::ConvexCollider>();
    hull.SetPoints(CushionPoints(seg.from, seg.to, seg.outward, seg.fromJaw, seg.toJaw));
    hull.SetMaterial(CushionMaterial());
    parts.cushions.push_back(&cushion);
  }

  // The wooden rails behind the cushions close the pockets in, so a ball that goes in stays in:
  // lined, they give back little and barely grip (a grippy back lifted a hard-potted ball on its
  // own roll and threw it back out over the mouth).
  engine::PhysicsMaterial wood;
  wood.friction = 0.1f;
  wood.restitution = 0.2f;
  wood.bounceCombine = engine::PhysicsCombine::Minimum;
  const float railHeight = CUSHION_TOP_HEIGHT + 0.01f - POCKET_TRIGGER_BOTTOM;
  const float railY = POCKET_TRIGGER_BOTTOM + railHeight * 0.5f;
  const float railOffset = CUSHION_DEPTH + RAIL_WIDTH * 0.5f;
  const Vec3 rails[][2] = {
      {{-HALF_LENGTH - railOffset, railY, 0},
       {RAIL_WIDTH, railHeight, PLAY_WIDTH + 2 * (CUSHION_DEPTH + RAIL_WIDTH)}},
      {{HALF_LENGTH + railOffset, railY, 0},
       {RAIL_WIDTH, railHeight, PLAY_WIDTH + 2 * (CUSHION_DEPTH + RAIL_WIDTH)}},
      {{0, railY, -HALF_WIDTH - railOffset},
       {PLAY_LENGTH + 2 * CUSHION_DEPTH, railHeight, RAIL_WIDTH}},
      {{0, railY, HALF_WIDTH + railOffset},
       {PLAY_LENGTH + 2 * CUSHION_DEPTH, railHeight, RAIL_WIDTH}}};
  n = 0;
  for (const auto& rail : rails) {
    engine::SceneObject& wall = Child("Rail" + std::to_string(++n), &root);
    wall.layer = TABLE_LAYER;
    wall.transform().SetPosition(rail[0]);
    auto& box = wall.AddComponent<engine::BoxCollider>();
    box.SetSize(rail[1]);
    box.SetMaterial(wood);
  }

  const auto pockets = PocketPositions();
  for (int i = 0; i < 6; ++i) {
    const bool corner = i < 4;
    const Vec3 at = pockets[static_cast<size_t>(i)];
    // Straight out of the table through the pocket's opening.
    const Vec3 out = corner ? engine::Normalize(Vec3(at.x, 0.0f, at.z))
                            : Vec3(0.0f, 0.0f, at.z > 0 ? 1.0f : -1.0f);
    // The opening starts at the mouth: for a corner, the line between the jaws' noses.
    const float start = corner ? -CORNER_JAW_OFFSET / std::sqrt(2.0f) : 0.0f;
    const float depth = corner ? CORNER_TRIGGER_DEPTH : SIDE_TRIGGER_DEPTH;
    const float width = (corner ? CORNER_MOUTH : SIDE_MOUTH) + 0.06f;
    const engine::Quat facing = engine::LookRotation(out);

    engine::SceneObject& pocket = Child("Pocket" + std::to_string(i + 1), &root);
    pocket.layer = TABLE_LAYER;
    pocket.tag = "Pocket";
    const Vec3 centre = at + out * (start + depth * 0.5f);
    pocket.transform().SetPosition(
        Vec3(centre.x, (POCKET_TRIGGER_BOTTOM + POCKET_TRIGGER_TOP) * 0.5f, centre.z));
    pocket.transform().SetRotation(facing);
    auto& volume = pocket.AddComponent<engine::BoxCollider>();
    volume.SetSize(Vec3(width, POCKET_TRIGGER_TOP - POCKET_TRIGGER_BOTTOM, depth));
    volume.SetTrigger(true);
    parts.pockets.push_back(&pocket);
  }
  return parts;
}

void TableBody::MakeBall(engine::SceneObject& ball, int layer) {
  ball.tag = "Ball";
  ball.layer = layer;
  auto& shape = ball.AddComponent<engine::SphereCollider>();
  shape.SetRadius(BALL_RADIUS);
  shape.SetMaterial(BallMaterial());
  auto& body = ball.AddComponent<engine::RigidBody>();
  body.SetMass(BALL_MASS);
  body.SetCollisionDetection(engine::CollisionDetection::Continuous);
  body.SetMaxAngularVelocity(BALL_MAX_ANGULAR_VELOCITY);
  body.SetDrag(0.0f);
  body.SetAngularDrag(0.0f);
  body.SetSleepThreshold(0.002f);
}

void TableBody::ConfigureLayers() {
  for (int layer : {TABLE_LAYER, CUE_BALL_LAYER, OBJECT_BALL_LAYER})
    engine::Physics::IgnoreLayerCollision(0, layer);
}
