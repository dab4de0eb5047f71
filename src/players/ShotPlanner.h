#pragma once

#include "match/BallType.h"
#include "match/MoveType.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"
#include "players/AiLevel.h"
#include "players/PlanningTable.h"

#include <functional>
#include <optional>
#include <vector>

// How the computer above a beginner chooses its shot. Geometry names the few shots worth trying
// (each ball it may hit into each pocket it has a clear line to, cut angle and distance deciding
// the order); each is played out on a copy of the table (PlanningTable) and judged by the
// match's own rules and by what it leaves: the shooter's next pot after a pot, the opponent's
// best pot after a miss. A pro plays a safety when nothing pots; with nothing to hit directly it
// kicks off a cushion. The search counts shots, not time, so a table always gives the same
// decision.
class ShotPlanner {
 public:
  struct Settings {
    int budget = 0;           // shots played out on the copy, at most
    int potLines = 0;         // pot lines tried, the easiest first
    int positionLines = 0;    // of those that pot, how many are tried at other speeds and spins
    int checkTop = 0;         // how many of the best shots are checked against the arm's error
    int checks = 0;           // plays of each check, off its line (2 or 4)
    // How many of the best pots have what they leave played out (the next pot from there, its
    // easiest few lines), rather than only judged by geometry.
    int lookahead = 0;
    int followLines = 0;
    bool safeties = false;
    float goodEnough = 0.0f;  // a score that ends the search at once
    float aimErrorDegrees = 0.0f;
    float strengthError = 0.0f;  // as a fraction of the strength
    // How far either side of a shot's line it is checked (degrees), and how much harder on one
    // side and softer on the other (a fraction of the strength); 0 and 0: not at all.
    float steadiness = 0.0f;
    float checkStrength = 0.0f;
  };
  static Settings For(AiLevel level);

  // The table as the shooter finds it.
  struct Situation {
    PlanningTable::Layout layout;
    BallType shooterGroup = BallType::UNKNOWN;
    BallType waitingGroup = BallType::UNKNOWN;
    float minSpeed = 0.3f;  // the cue's range of strengths (cue ball speeds, m/s)
    float maxSpeed = 4.8f;
    float maxSpin = 10.0f;
    PlanningTable::BallRules ballRules;
  };

  struct Decision {
    engine::Vec3 direction{0.0f, 0.0f, 1.0f};  // flat, unit
    float speed = 0.0f;
    engine::Vec3 spin{0.0f};
    float score = 0.0f;
    MoveType expected = MoveType::NOT_SCORED;
    bool safety = false;
    int simulated = 0;         // shots played out
    double computeSeconds = 0;  // wall time spent deciding, over all the frames it took
  };

  // Decides the shot. With `sliceSeconds` > 0 the search gives the frame back whenever a slice
  // has taken that long (and calls `eachFrame` then); with 0 it decides at once.
  static engine::Sequence DecideCo(Situation situation, Settings settings, Decision& decision,
                                   double sliceSeconds, std::function<void()> eachFrame);

  // Where to put the cue ball with ball in hand: the spot with the easiest pot, within `area`
  // and touching no ball; none when no ball has a clear line to a pocket.
  static std::optional<engine::Vec3> PlaceCueBall(const Situation& situation,
                                                  const engine::Bounds& area);

  // The chance the geometry gives the best pot for `group` from where the balls stand (0 to 1).
  static float BestPotChance(const PlanningTable::Layout& layout, BallType group);
  // The balls a player of `group` may aim at, by number (the 8 only when it is the group).
  static std::vector<int> Targets(const PlanningTable::Layout& layout, BallType group);
};
