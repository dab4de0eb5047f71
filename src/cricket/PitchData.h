/*
 * Owns the deliveries by value and cancels their pending ends of ball when destroyed.
 */
#pragma once
#include <vector>

#include "cricket/Pitch.h"
#include "platform/core/Component.h"

namespace cricket {

/// The bowler's repertoire.
class PitchData : public engine::Component {
 public:
  std::vector<Pitch> pitches;

  void OnDestroy() override;
};

}  // namespace cricket
