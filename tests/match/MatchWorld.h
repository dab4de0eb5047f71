#pragma once
// A headless pass-and-play match in the Game_Local scene, with helpers to script shots, place
// balls by hand and read the toasts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "match/Ball.h"
#include "scenes/GameLocalScene.h"
#include "match/PoolManager.h"
#include "match/PoolManager_Local.h"
#include "match/Table.h"
#include "match/TableBody.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "players/CueController.h"
#include "players/Player_Local.h"
#include "screens/GameUI.h"
#include "support/MatchViews.h"
#include "support/World.h"

namespace matchtest {

// A ball's radius: the tests place balls and measure gaps in it.
inline constexpr float R = TableBody::BALL_RADIUS;

class MatchWorld {
 public:
  explicit MatchWorld(float frameStep = 1.0f / 60.0f, std::uint64_t seed = 7) {
    engine::AudioOutput::ClearLog();
    testsupport::World::Options options;
    options.frameStep = frameStep;
    options.seed = seed;
    world = std::make_unique<testsupport::World>(options);
    PoolManager_Local::isAgainstAI = false;  // after the world: a new run resets it
    if (!engine::PhysicsWorld::Current()) physics = std::make_unique<engine::PhysicsWorld>();
  }
  ~MatchWorld() {
    world.reset();
    physics.reset();
  }

  PoolManager_Local& Build() {
    world->Build(GameLocalScene::Build);
    match = world->Find<PoolManager_Local>();
    return *match;
  }

  // Runs until both players are ready; the break follows half a second later.
  bool StepUntilReady() {
    return world->StepUntil(
        [&] {
          const auto& players = match->Players();
          return players.size() == 2 && players[0]->IsReady() && players[1]->IsReady();
        },
        120);
  }
  void SetTimePerMove(float seconds) {
    for (const auto& player : match->Players())
      Player::Of(*player).CueController()->SetMaxTimePerMove(seconds);
  }
  // Runs until the break has started.
  bool StartMatch() {
    return StepUntilReady() && world->StepUntil([&] { return match->TurnCount() == 1; }, 120);
  }

  Player& Current() { return Player::Of(*match->CurrentPlayer()); }
  Player& Waiting() { return Player::Of(*match->WaitingPlayer()); }
  Ball& BallNumber(int n) { return *match->GetBall(n); }

  // A shot as the cue makes it: a change of velocity of the cue ball, then the turn ends.
  void Shoot(const engine::Vec3& velocityChange) {
    Player& player = Current();
    player.CueController()->HitCueBall(velocityChange, engine::Vec3(0.0f));
    player.EndTurn(false);
  }

  // Runs until the next turn has started (or the match has ended).
  bool StepToNextTurn(int maxFrames = 60 * 60) {
    const int before = match->TurnCount();
    return world->StepUntil([&] { return match->TurnCount() > before || match->IsGameConcluded(); },
                            maxFrames);
  }

  // Moves a ball and clears its motion, as a still ball placed by hand.
  void Place(int n, const engine::Vec3& at) {
    Ball& ball = BallNumber(n);
    ball.transform().SetPosition(at);
    ball.Stop();
  }

  // Moves every object ball but `keep` off to the tray side of the table, out of the way.
  void ClearTableBut(const std::vector<int>& keep) {
    int slot = 0;
    for (int n = 1; n <= 15; ++n) {
      if (std::find(keep.begin(), keep.end(), n) != keep.end()) continue;
      Place(n, engine::Vec3(0.95f + 0.07f * float(slot % 4), TableBody::BALL_RADIUS,
                            -0.45f + 0.07f * float(slot / 4)));
      ++slot;
    }
  }

  // The toasts shown since the world was made, in order.
  std::vector<std::string> Toasts() const {
    std::vector<std::string> toasts;
    for (const auto& line : world->events())
      if (line.rfind("toast: ", 0) == 0) toasts.push_back(line.substr(7));
    return toasts;
  }
  // Lets the toast queue run out: each message stays up two seconds.
  void ShowAllToasts() { world->StepSeconds(2.0f * 8.0f); }

  engine::Vec2 ScreenPoint(const engine::Vec3& world3) const {
    const engine::Vec3 p = engine::Camera::main()->WorldToScreenPoint(world3);
    return {p.x, p.y};
  }

  std::unique_ptr<testsupport::World> world;
  std::unique_ptr<engine::PhysicsWorld> physics;
  PoolManager_Local* match = nullptr;
};

}  // namespace matchtest
