/*
 * Loads scene 2 when LoadScene is called; an autoplay run calls it by itself after half a second.
 */
#include "cricket/stiumscript.h"

#include "cricket/CricketScenes.h"
#include "platform/core/LaunchOptions.h"

namespace cricket {

void stiumscript::OnStart() {
  if (engine::LaunchOptions::Current().autoplay) Schedule(0.5f, [this] { LoadScene(); });
}

void stiumscript::LoadScene() { CricketScenes::Load(2); }

}  // namespace cricket
