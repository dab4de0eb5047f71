/*
 * On start it either switches its own object off, when the teams were read, or shows the fault and
 * hides the screen that needs the teams. In an autoplay run it then schedules the return to the
 * pool menu.
 */
#include "cricket/TeamFileProblem.h"

#include "cricket/CricketScenes.h"
#include "cricket/EscapeKey.h"
#include "cricket/TeamData.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace cricket {

bool TeamFileProblem::TeamsReady() { return TeamData::single && TeamData::single->error.empty(); }

std::string TeamFileProblem::Problem() {
  // Tested first because the next line reads through the pointer.
  if (!TeamData::single) return "the team list is missing";
  return TeamData::single->error;
}

void TeamFileProblem::OnStart() {
  if (TeamsReady()) {
    sceneObject().SetActive(false);
    return;
  }
  if (message) message->text = Problem();
  engine::EventLog::Popup(heading ? heading->text : "", Problem());
  if (needsTheTeams) needsTheTeams->SetActive(false);
  if (escape) {
    escape->backTo = -1;
    escape->pauseScreen = nullptr;
  }
  if (engine::LaunchOptions::Current().autoplay)
    Schedule(3.0f, [] { CricketScenes::BackToPoolMenu(); });
}

}  // namespace cricket
