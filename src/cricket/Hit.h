#pragma once
#include "cricket/BallForce.h"

namespace cricket {

/// A hit flight: the ball leaves the batting point along it.
class Hit : public BallForce {
 public:
  void ExecuteForceOnly(Ball1& ball) override;
};

}  // namespace cricket
