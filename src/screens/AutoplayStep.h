#pragma once
#include <functional>

#include "platform/core/Component.h"

// In an autoplay run (--autoplay) nobody is at the screen: the computer presses on where a
// player would (the profile editor's OK, keeping the name offered; a match from the main menu),
// so a run from a fresh data folder plays instead of waiting for ever.
class AutoplayStep : public engine::Component {
 public:
  std::function<void()> step;
  float afterSeconds = 0.5f;

  void OnStart() override;
};
