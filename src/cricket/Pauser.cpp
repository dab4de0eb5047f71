/*
 * Freezes game time while enabled; disabling sets the scale to 1, whatever it was before.
 */
#include "cricket/Pauser.h"

#include "platform/core/Time.h"

namespace cricket {

void Pauser::OnEnable() { engine::Time::timeScale = 0.0f; }
void Pauser::OnDisable() { engine::Time::timeScale = 1.0f; }

}  // namespace cricket
