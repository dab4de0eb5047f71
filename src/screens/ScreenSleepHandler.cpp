/*
 * Turns the screen saver off while the component is enabled and on again when it is disabled;
 * without a running engine or backend it does nothing.
 */
#include "screens/ScreenSleepHandler.h"

#include "platform/core/Backend.h"
#include "platform/core/Engine.h"

void ScreenSleepHandler::OnEnable() { AllowScreenSleep(false); }

void ScreenSleepHandler::OnDisable() { AllowScreenSleep(true); }

void ScreenSleepHandler::AllowScreenSleep(bool allowed) {
  engine::Engine* running = engine::Engine::Current();
  if (engine::Backend* backend = running ? running->backend() : nullptr)
    backend->SetScreenSaverEnabled(allowed);
}
