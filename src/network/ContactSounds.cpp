/*
 * One tally, created on first use, which the registered reset sets back to zero.
 */
#include "network/ContactSounds.h"

#include "platform/core/RunState.h"

namespace {
const engine::RunState::Entry resetSounds{[] { ContactSounds::Played() = {}; }};
}

ContactSounds& ContactSounds::Played() {
  static ContactSounds played;
  return played;
}
