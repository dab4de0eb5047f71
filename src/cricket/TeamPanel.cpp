/*
 * The index set by SetDisplayedTeam drives both the name and colour shown and, later, the choice
 * the buttons pass to the game manager.
 */
#include "cricket/TeamPanel.h"

#include "cricket/GameManager1.h"
#include "cricket/TeamData.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cricket {

void TeamPanel::SetDisplayedTeam(int index) {
  teamIndex = index;
  TeamData* data = TeamData::single;
  // The name and colour stay as they were when no team has this index.
  if (!data || index < 0 || index >= static_cast<int>(data->teams.size())) return;
  const Team& team = data->teams[static_cast<size_t>(index)];
  if (teamName) teamName->text = team.name;
  if (setJerseyColor) setJerseyColor->color = team.jersey;
}

void TeamPanel::SetBattingTeamToThis() {
  if (GameManager1* gm = GameManager1::single) gm->SetBattingTeam(teamIndex);
}

void TeamPanel::SetFieldingTeamToThis() {
  if (GameManager1* gm = GameManager1::single) gm->SetFieldingTeam(teamIndex);
}

}  // namespace cricket
