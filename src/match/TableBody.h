#pragma once

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsMaterial.h"

#include <array>
#include <vector>

// The physical pool table: a 9-ft table at real size (1 scene unit = 1 m). The cloth is the
// plane y = 0, the long axis runs along x with the foot end (where the rack stands) at +x, and the
// table's centre is the origin. Six cushions with their noses at a real height, jaws cut at the
// usual angles, six pockets with trigger volumes, and the materials that make a ball play true.
class TableBody {
 public:
  // Sizes, in metres.
  static constexpr float BALL_RADIUS = 0.028575f;
  static constexpr float BALL_MASS = 0.17f;
  static constexpr float PLAY_LENGTH = 2.54f;  // nose to nose
  static constexpr float PLAY_WIDTH = 1.27f;
  // Nose height: 63.5 % of a ball diameter, so a cushion pushes a ball down onto the cloth.
  static constexpr float CUSHION_NOSE_HEIGHT = 0.635f * 2.0f * BALL_RADIUS;
  static constexpr float CUSHION_TOP_HEIGHT = 0.046f;
  static constexpr float CUSHION_DEPTH = 0.06f;  // from the nose back to the wooden rail
  static constexpr float RAIL_WIDTH = 0.12f;
  static constexpr float CORNER_MOUTH = 0.1143f;  // between the noses of the two jaws
  static constexpr float SIDE_MOUTH = 0.1302f;
  static constexpr float CORNER_JAW_DEGREES = 142.0f;  // between the cushion's face and its jaw
  static constexpr float SIDE_JAW_DEGREES = 104.0f;

  // Layers: the table's colliders, and the cue ball and object balls in play. A pocketed ball
  // goes to layer 0, which ConfigureLayers separates from the table and the balls in play.
  static constexpr int TABLE_LAYER = 9;
  static constexpr int CUE_BALL_LAYER = 8;
  static constexpr int OBJECT_BALL_LAYER = 10;

  // Speeds the table is tuned and checked for.
  static constexpr float HARDEST_CUE_SPEED = 8.0f;  // m/s, the strongest cue's top strike
  static constexpr float BALL_MAX_ANGULAR_VELOCITY = 1200.0f;  // rad/s, above any ball's roll

  // Reference points: ball centres resting on the cloth.
  static engine::Vec3 HeadSpot();
  static engine::Vec3 FootSpot();
  static engine::Vec3 CenterPoint();
  // The head string crosses the table at this x (through the head spot).
  static float HeadStringX();
  // Where a ball's centre can be on the cloth (the area inside the cushion noses, less a radius).
  static engine::Bounds PlayingAreaBounds();
  // The part of it behind the head string (the cue ball's area on the break).
  static engine::Bounds HeadStringAreaBounds();
  // Where each pocket's opening is, at cloth height: corners first (head-left, head-right,
  // foot-left, foot-right), then the two side pockets.
  static std::array<engine::Vec3, 6> PocketPositions();

  static engine::PhysicsMaterial ClothMaterial();
  static engine::PhysicsMaterial CushionMaterial();
  static engine::PhysicsMaterial BallMaterial();

  // The cross-section of one cushion segment as convex points in world space, from `from` to
  // `to` along the nose line; `outward` points into the rail; each end is cut as a jaw at the
  // given angle between the cushion's face and the jaw (90 is a square end).
  static std::vector<engine::Vec3> CushionPoints(const engine::Vec3& from, const engine::Vec3& to,
                                                 const engine::Vec3& outward, float fromJawDegrees,
                                                 float toJawDegrees);

  struct Parts {
    engine::SceneObject* root = nullptr;
    engine::SceneObject* cloth = nullptr;
    std::vector<engine::SceneObject*> cushions;  // tagged "Rail"
    std::vector<engine::SceneObject*>
        pockets;  // trigger volumes tagged "Pocket", in PocketPositions order
  };

  // Builds the table's colliders as scene objects under `parent` (or at the top level).
  static Parts Build(engine::SceneObject* parent = nullptr);

  // Makes `ball` a pool ball: its sphere collider, material and rigid body, tagged "Ball".
  static void MakeBall(engine::SceneObject& ball, int layer = OBJECT_BALL_LAYER);

  // Layer 0 (pocketed balls) passes through the table and the balls in play.
  static void ConfigureLayers();
};
