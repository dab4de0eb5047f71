#pragma once
// A cricket match scene in the headless world, with its bowling under the test's control: the
// test gives the deliveries, the target and the sides, starts the game, and plays each ball.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "cricket/GameManager1.h"
#include "cricket/TeamChoice.h"
#include "cricket/TeamData.h"
#include "cricket/TournamentManager.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "support/World.h"

namespace crickettest {

using cricket::GameManager1;
using cricket::HitType;
using cricket::Pitch;
using cricket::StrikeTime;
using cricket::StrikeType;

/// A delivery whose windows are the given ones (seconds since release).
inline Pitch Delivery(std::vector<StrikeTime> windows, bool hitsWicket = false,
                      float wicketAt = 1.0f) {
  Pitch p;
  p.name = "test";
  p.ballOrigin = {0.4f, 2.2f, 19.0f};
  p.ballVelocity = {-0.6f, -2.0f, -26.0f};
  p.strikeTimes = std::move(windows);
  p.hitsWicket = hitsWicket;
  p.hitsWicketAtTime = wicketAt;
  return p;
}

/// Any swing at any time of the ball gives `hit`.
inline Pitch Always(HitType hit) { return Delivery({{{0.0f, 2.9f}, StrikeType::Either, hit}}); }

class CricketWorld {
 public:
  /// `beforeScene` runs once the store is open and before the match scene is built (to set the
  /// menu's choices, for example).
  explicit CricketWorld(std::uint64_t seed = 1, const std::function<void()>& beforeScene = {})
      : world_(Options(seed)) {
    if (beforeScene) beforeScene();
    Rebuild();
  }

  /// Builds the match scene afresh, as for the next game.
  void Rebuild() {
    EXPECT_TRUE(world_.LoadScene("CricketMatch"));
    world_.Step();
    if (auto* choice = world_.Find<cricket::TeamChoice>()) choice->sceneObject().SetActive(false);
    gm = GameManager1::single;
  }

  testsupport::World& world() { return world_; }

  /// Plays a single game of `batting` against `fielding` for a target of `target`.
  void Start(std::vector<Pitch> pitches, int target, int batting = 0, int fielding = 1) {
    gm->pitchData->pitches = std::move(pitches);
    cricket::TournamentManager::single->runsRequiredProgression = {target};
    gm->SetBattingTeam(batting);
    gm->SetFieldingTeam(fielding);
    gm->SetTournamentMode(false);
    gm->StartGame();
  }

  /// Limits the batting side to its first `n` players.
  void SideOf(int n) {
    auto& players = gm->playerTeam.players;
    players.resize(static_cast<size_t>(n));
  }

  /// Taps through the screens until the next ball is released; false if the game ended first.
  bool UntilRelease() {
    return Until([&] { return gm->released || gm->gameIsOver; }) && !gm->gameIsOver;
  }
  /// Plays the ball in play to its end: `swing` is called at the release, or never.
  void PlayBall(const std::function<void()>& swing = nullptr, float afterSeconds = 0.0f) {
    if (!UntilRelease()) return;
    if (swing) {
      world_.StepSeconds(afterSeconds);
      swing();
    }
    Until([&] { return gm->bowlIsOver; });
    gm->released = false;
  }
  /// Steps, tapping the screen now and then, until `done` (at most ten minutes of game).
  bool Until(const std::function<bool()>& done) {
    for (int frame = 0; frame < 36000; ++frame) {
      if (done()) return true;
      if (frame % 20 == 19)
        world_.PressKey(engine::Key::Space);
      else
        world_.Step();
    }
    return done();
  }
  /// Plays no-swing balls until the game ends.
  void ToTheEnd() {
    Until([&] { return ResultShown(); });
  }

  bool ResultShown() const {
    return (gm->uiInfo.enableToShowWin && gm->uiInfo.enableToShowWin->activeSelf()) ||
           (gm->uiInfo.enableToShowLoss && gm->uiInfo.enableToShowLoss->activeSelf());
  }
  std::string Shown(const engine::Ref<engine::Text>& t) const { return t ? t->text : "<none>"; }

  GameManager1* gm = nullptr;

 private:
  static testsupport::World::Options Options(std::uint64_t seed) {
    testsupport::World::Options o;
    o.seed = seed;
    return o;
  }
  testsupport::World world_;
};

}  // namespace crickettest
