#pragma once

#include "platform/core/Engine.h"

// The networked match scene "Game_Net": the table of the local match scene around the networked
// match controller (a networked object of the scene, started once this device hosts or has
// joined), and the networked templates the connection manager spawns: the player, its cue, the
// cue ball and the object balls, each with the position synchronisation it needs.
//
// Started on the command line with --lan host or --lan join, the scene hosts or joins at once.
class GameNetScene {
 public:
  static constexpr const char* NAME = "Game_Net";

  // The scene builder of the build's scene list.
  static void Build();

  static engine::Template PlayerTemplate();
  static engine::Template CueTemplate();
  static engine::Template BallTemplate(int number);
};
