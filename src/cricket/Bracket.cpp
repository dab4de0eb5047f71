/*
 * Writes the team names and the result marks of one knock-out game onto its display, skipping
 * parts that are not set and leaving the name empty when the team cannot be found.
 */
#include "cricket/Bracket.h"

#include "cricket/TeamData.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace cricket {

namespace {
std::string NameOf(int team) {
  if (TeamData* data = TeamData::single)
    if (team >= 0 && team < static_cast<int>(data->teams.size()))
      return data->teams[static_cast<size_t>(team)].name;
  return "";
}
void Activate(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

Bracket Bracket::Create(int team1, int team2, const BracketUI& ui) {
  Bracket b{team1, team2, ui};
  if (ui.teamName1) ui.teamName1->text = NameOf(team1);
  if (ui.teamName2) ui.teamName2->text = NameOf(team2);
  return b;
}

void Bracket::ShowResult(bool team1Won) const {
  // All four marks are set for either result, so showing a new result also clears the old one.
  Activate(myUI.enableOnWin1, team1Won);
  Activate(myUI.enableOnLoss2, team1Won);
  Activate(myUI.enableOnWin2, !team1Won);
  Activate(myUI.enableOnLoss1, !team1Won);
}

}  // namespace cricket
