#pragma once
#include "platform/core/Component.h"

namespace cricket {

/// On the bowler and the batter: their animations' frame messages, passed to the match.
class PersonMessageHandler : public engine::Component {
 public:
  void OnCreate() override;
  void PitchNow();
  void HitNow();
};

}  // namespace cricket
