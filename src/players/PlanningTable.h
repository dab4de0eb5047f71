#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class PhysicsWorld;
class RigidBody;
}  // namespace engine

// A copy of the pool table beside the match's, where the computer tries its shots before it
// plays one: the same table, balls and physics step as the match, in a world of its own that the
// frame loop never steps. Nothing on it is drawn or heard, and nothing that happens on it reaches
// the match; it keeps the record the rules judge (first ball the cue ball met, cushions, pockets).
class PlanningTable : public engine::Component {
 public:
  static constexpr int BALL_COUNT = 16;  // the cue ball is number 0

  // Where the balls stand. A ball off the table (pocketed) takes no part.
  struct Layout {
    std::array<engine::Vec3, BALL_COUNT> position{};
    std::array<bool, BALL_COUNT> onTable{};
  };

  // What the cue gives the cue ball: a change of velocity and a spin.
  struct Strike {
    engine::Vec3 velocity{0.0f};
    engine::Vec3 spin{0.0f};
  };

  // The shot's record, as the match's balls would write it into the turn.
  struct Outcome {
    Layout after;
    std::vector<int> hitByCueBall;
    std::vector<int> cushioned;
    std::vector<int> pocketed;
    bool railsAfterContact = false;
    // The way the first ball the cue ball met went off (flat, unit; zero when it met none).
    engine::Vec3 firstRun{0.0f};
    int steps = 0;
  };

  // The match's ball rules that are not physics: the speeds below which a ball is stopped, and
  // the speed a ball keeps off a cushion (the match's ball template values).
  struct BallRules {
    float stopSpeed = 0.02f;
    float stopSpin = 0.2f;
    float railDamping = 0.9f;
  };

  // A shot that has not come to rest in this much game time is judged where it stands.
  static constexpr float MAX_SHOT_SECONDS = 10.0f;

  // Makes the copy as an object of the running scene (it ends with the scene, or Destroy).
  static PlanningTable& Create(const BallRules& rules);

  // Lays the balls out and strikes the cue ball; Advance then plays the shot out.
  void Start(const Layout& layout, const Strike& strike);
  // Plays up to `steps` fixed physics steps of the shot; true once every ball is still.
  bool Advance(int steps);
  bool Done() const { return done; }
  const Outcome& Result() const { return outcome; }

  void OnDestroy() override;

  // Called by the balls' own recorders while the copy steps.
  void BallTouchedBall(int number, int otherNumber);
  void BallTouchedCushion(int number);
  void BallEnteredPocket(int number);

 private:
  void ApplyBallRules();
  bool AllStill() const;
  void TakeOffPocketed();

  std::unique_ptr<engine::PhysicsWorld> world;
  std::array<engine::SceneObject*, BALL_COUNT> balls{};
  std::array<engine::RigidBody*, BALL_COUNT> bodies{};
  BallRules rules;
  Outcome outcome;
  std::vector<int> toTakeOff;
  bool done = true;
};
