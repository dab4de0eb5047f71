#pragma once
#include "platform/core/Component.h"

namespace cricket {

/// Shows or hides its own object, for animation messages and buttons.
class EventStuff : public engine::Component {
 public:
  void OnCreate() override;
  void EnableObject();
  void DisableObject();
};

}  // namespace cricket
