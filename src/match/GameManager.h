#pragma once

#include "platform/core/Ref.h"

#include <map>
#include <string>

class Ball;

// The balls of the current match by number (0 the cue ball, 1 to 15). The balls keep it
// themselves: each joins when created and leaves when disabled, so a reloaded match scene
// leaves only its own balls here.
class GameManager {
 public:
  static inline const std::string BALL_PREFIX = "BALL ";

  static void AddBall(int ballNumber, Ball& ball);
  static void RemoveBall(int ballNumber);
  static Ball* GetBall(int ballNumber);
  static int BallsCount();
  /// Empties the registry; a new run does it.
  static void Clear();

 private:
  static std::map<int, engine::Ref<Ball>>& ballsDictionary();
};
