#include "cricket/anthem.h"

#include "cricket/CricketScenes.h"
#include "platform/core/LaunchOptions.h"

namespace cricket {

void anthem::OnStart() {
  // An autoplay run has no one to stand for it: it skips at once.
  const float seconds = engine::LaunchOptions::Current().autoplay ? 0.5f : kAnthemSeconds;
  Schedule(seconds, [this] { CompleteAnthem(); });
}

void anthem::CompleteAnthem() { CricketScenes::Load(3); }
void anthem::Skip() { CricketScenes::Load(3); }

}  // namespace cricket
