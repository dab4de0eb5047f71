#pragma once
// A headless local match for the shot-making tests: the Game_Local scene with its two players,
// helpers to clear the table down to a few balls, to aim a cue, and to touch the screen at
// table points and on the shot controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "match/Ball.h"
#include "scenes/GameLocalScene.h"
#include "match/PoolManager_Local.h"
#include "match/TableBody.h"
#include "match/Turn.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "players/CueController.h"
#include "players/GuideLineController.h"
#include "players/Player.h"
#include "players/Slider.h"
#include "profile/Prefs.h"
#include "screens/GameUI.h"
#include "support/MatchViews.h"
#include "support/World.h"

namespace shottest {

constexpr float R = TableBody::BALL_RADIUS;

// Heading of a direction on the table in degrees: 0 along +z, 90 along +x (clockwise from above).
inline float Heading(const engine::Vec3& dir) {
  return std::atan2(dir.x, dir.z) * engine::kRad2Deg;
}
// The smallest signed difference between two headings.
inline float HeadingChange(float from, float to) {
  float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
  return d;
}
inline engine::Vec3 Along(float headingDegrees) {
  return {std::sin(headingDegrees * engine::kDeg2Rad), 0.0f,
          std::cos(headingDegrees * engine::kDeg2Rad)};
}

class ShotWorld {
 public:
  struct Options {
    bool againstComputer = false;
    bool autoplay = false;
    std::uint64_t seed = 3;
  };

  ShotWorld() : ShotWorld(Options{}) {}
  explicit ShotWorld(Options o) {
    testsupport::World::Options options;
    options.seed = o.seed;
    options.autoplay = o.autoplay;
    world = std::make_unique<testsupport::World>(options);
    PoolManager_Local::isAgainstAI = o.againstComputer;  // after the world: a new run resets it
    // A profile as the first launch leaves it: the free cue selected.
    Prefs::SetSelectedCue("cue_club");
    world->LoadScene(GameLocalScene::NAME);
    match = world->Find<PoolManager_Local>();
    gameUI = world->Find<GameUI>();
  }
  ~ShotWorld() { PoolManager_Local::isAgainstAI = true; }

  // Runs until both players are ready, and keeps the match from starting: a table to try shots on.
  bool HoldBeforeTheBreak() {
    const bool ready = world->StepUntil(
        [&] {
          const auto& players = match->Players();
          return players.size() == 2 && players[0]->IsReady() && players[1]->IsReady();
        },
        240);
    match->StopAllSequences();
    return ready;
  }
  CueController& FirstCue() { return *Player::Of(*match->Players().front()).CueController(); }
  // Runs until the break's turn has started.
  bool StartMatch() {
    return world->StepUntil([&] { return match->TurnCount() == 1; }, 240);
  }
  bool StepToNextTurn(int maxFrames = 60 * 90) {
    const int before = match->TurnCount();
    return world->StepUntil([&] { return match->TurnCount() > before || match->IsGameConcluded(); },
                            maxFrames);
  }
  bool StepUntilStill(int maxFrames = 60 * 60) {
    return world->StepUntil(
        [&] {
          for (int n = 0; n <= 15; ++n)
            if (!BallNumber(n).IsAtRest()) return false;
          return true;
        },
        maxFrames);
  }

  Player& Current() { return Player::Of(*match->CurrentPlayer()); }
  CueController& Cue() { return *Current().CueController(); }
  Ball& BallNumber(int n) { return *match->GetBall(n); }
  Ball& CueBall() { return *match->CueBall(); }

  // A still ball placed by hand.
  void Place(int n, const engine::Vec3& at) {
    Ball& ball = BallNumber(n);
    ball.transform().SetPosition(at);
    ball.Stop();
  }
  // Every object ball but `keep` goes under the table, asleep, out of every cast.
  void ClearTableBut(const std::vector<int>& keep) {
    for (int n = 1; n <= 15; ++n) {
      if (std::find(keep.begin(), keep.end(), n) != keep.end()) continue;
      Place(n, engine::Vec3(-1.0f + 0.1f * float(n), -0.6f, 2.0f));
      BallNumber(n).SetGravity(false);
      BallNumber(n).Sleep();
    }
  }
  // Turns the cue to point along `headingDegrees` from the cue ball.
  void Aim(CueController& cue, float headingDegrees) {
    const engine::Vec3 centre = cue.CueBallCentre();
    cue.transform().SetPosition(centre - Along(headingDegrees) * 0.5f);
    cue.SetCuePosition();
  }
  void Aim(float headingDegrees) { Aim(Cue(), headingDegrees); }
  // Aims the cue from the cue ball at a point.
  void AimAt(const engine::Vec3& point) { Aim(Heading(point - CueBall().transform().position())); }

  engine::Vec2 ScreenPoint(const engine::Vec3& at) const {
    const engine::Vec3 p = engine::Camera::main()->WorldToScreenPoint(at);
    return {p.x, p.y};
  }
  engine::Rect SliderRect() const {
    return gameUI->cueSlider->bgImg->rectTransform()->screenRect();
  }

  // Presses the power slider, pulls it to `value` and lets go: the shot.
  void PullAndRelease(float value) {
    const engine::Rect track = SliderRect();
    const engine::Vec2 from = track.Center();
    const engine::Vec2 to = from - engine::Vec2(0.0f, value * track.height);
    world->TouchDown(0, from);
    world->Step();
    world->TouchMove(0, to);
    world->Step();
    world->TouchUp(0, to);
    world->Step();
  }

  std::vector<std::string> Toasts() const {
    std::vector<std::string> toasts;
    for (const auto& line : world->events())
      if (line.rfind("toast: ", 0) == 0) toasts.push_back(line.substr(7));
    return toasts;
  }

  std::unique_ptr<testsupport::World> world;
  PoolManager_Local* match = nullptr;
  GameUI* gameUI = nullptr;
};

}  // namespace shottest
