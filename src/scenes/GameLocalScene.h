#pragma once

#include "platform/core/Engine.h"

#include <functional>

class Ball;
class GameUI;
class PointGroup;
class PoolManager;
class Table;

// The local match scene "Game_Local": the table with its reference points, areas, pockets and
// pocket paths, the ball-return tray, the computer's pocket detectors, the camera straight above,
// the match controller with its ball and indicator templates, and the match display.
//
// Layers: the table's colliders (TableBody::TABLE_LAYER), the cue ball (8) and the object balls
// in play (TableBody::OBJECT_BALL_LAYER) all collide with one another; a pocketed ball moves to
// layer 0, which meets nothing at all, so it falls through the table's body and comes to rest
// against the balls already in the tray, where the tray's moving end node puts it. The pocket
// detectors are triggers on their own layer that meets nothing: only sphere casts that ask for
// triggers see them.
class GameLocalScene {
 public:
  static constexpr const char* NAME = "Game_Local";
  static constexpr int AI_POCKET_DETECTOR_LAYER = 11;
  static constexpr float CAMERA_HEIGHT = 1.75f;

  // The scene builder of the build's scene list.
  static void Build();
  // Everything of the scene but the controller, built around the one given; answers the display.
  static GameUI& BuildAround(PoolManager& poolManager);

  // The pieces, for the builder and for tests that put their own controller in the scene.
  static void ConfigureLayers();
  static engine::SceneObject& BuildCamera();
  static Table& BuildTable();
  static PointGroup& BuildTray();
  static void BuildPocketDetectors();
  // Gives the controller its table, tray, display and templates.
  static void SetUp(PoolManager& poolManager, Table& table, PointGroup& tray, GameUI* gameUI);

  // A ball's template: its body, face, sounds and stopping figures, on the ball behaviour that
  // `addBall` puts on the object (the local or the networked one, with what that one needs).
  using AddBall = std::function<Ball&(engine::SceneObject&)>;
  static engine::Template BallTemplate(int number, AddBall addBall);
  static engine::Template CueBallTemplate();
  static engine::Template ObjectBallTemplate(int number);
  static engine::Template CueBallIndicatorTemplate();
  static engine::Template BallInHandIndicatorTemplate();
};
