#pragma once

#include "platform/core/Component.h"

// Keeps the screen from dimming or locking while it is enabled; the system's own setting
// applies again when it is disabled.
class ScreenSleepHandler : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  // Whether the system may dim and lock the screen for inactivity.
  static void AllowScreenSleep(bool allowed);
};
