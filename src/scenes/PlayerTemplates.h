#pragma once

#include "platform/core/Engine.h"

class CueController;
class GameUI;
class PoolManager_Local;

// The players' part of the local match scene: the cue with its guide line, the two player
// templates, the input manager and the shot controls.
class PlayerTemplates {
 public:
  // The cue's look and feel. The stick picture is 1.2 m long and centred on the cue's origin,
  // so at rest its tip stands a centimetre off the cue ball.
  static constexpr float CUE_OFFSET_FROM_CUE_BALL = 0.64f;
  static constexpr float CUE_DISABLED_OPACITY = 0.6f;
  // On a ball the player may hit, the finger turns the cue a quarter as fast: fine aiming.
  static constexpr float CUE_ACCURACY_ROTATION_SPEED = 0.25f;
  // Degrees of cue turn per pixel of finger movement, before the accuracy factor.
  static constexpr float TOUCH_SENSITIVITY = 0.5f;
  // The computer's sweep, in degrees per second (see ComputerPlayer).
  static constexpr float AI_SWEEP_SPEED = 150.0f;
  static constexpr float AI_SWEEP_SPEED_ON_BALL = 40.0f;

  static engine::Template GuideLine();
  static engine::Template Cue();
  // The stick's picture, guide line, sound and figures on a cue behaviour of either kind.
  static void FitCue(engine::SceneObject& root, CueController& cue);
  static engine::Template HumanPlayer();
  static engine::Template ComputerPlayer();

  // Gives the controller its two player templates, and sees that the scene has the input
  // manager (with the touch sensitivity) and the shot controls in the display's slots.
  static void WireLocalMatch(PoolManager_Local& poolManager, GameUI& gameUI);
  // The input manager (with the touch sensitivity) and the shot controls in the display's slots.
  static void WireControls(GameUI& gameUI);
};
