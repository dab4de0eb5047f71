#pragma once
#include "cricket/FloatRange.h"
#include "cricket/HitType.h"
#include "cricket/StrikeType.h"

namespace cricket {

/// One strike window of a delivery: a swing of `onInputType` (or any, for `Either`) whose bat
/// meets the ball `time` seconds after the release gives `hitType`.
struct StrikeTime {
  FloatRange time;
  StrikeType onInputType = StrikeType::Either;
  HitType hitType = HitType::NONE;
};

}  // namespace cricket
