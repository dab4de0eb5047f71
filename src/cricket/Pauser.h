#pragma once
#include "platform/core/Component.h"

namespace cricket {

/// While enabled (the pause screen is up) game time stands still: waits, physics, timed calls.
class Pauser : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cricket
