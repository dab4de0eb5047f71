/*
 * Runs a supplied callback after a delay, in autoplay runs only.
 */
#include "screens/AutoplayStep.h"

#include "platform/core/LaunchOptions.h"

void AutoplayStep::OnStart() {
  if (!engine::LaunchOptions::Current().autoplay || !step) return;
  Schedule(afterSeconds, [this] {
    if (step) step();
  });
}
