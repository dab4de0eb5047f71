/*
 * Runs the team selection before a match. The choose methods keep two team indices, where -1 means
 * none, and Mark then refreshes the highlights and the hint from them. Play passes the choice to
 * the game manager and starts the game. The two indices are never left equal by the choose
 * methods.
 */
#include "cricket/TeamChoice.h"

#include "cricket/CricketScenes.h"
#include "cricket/GameManager1.h"
#include "cricket/TeamData.h"
#include "cricket/TeamListPanel.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cricket {

void TeamChoice::OnStart() {
  if (fieldingRow) fieldingRow->SetActive(!CricketScenes::tournament);
  if (heading)
    heading->text = CricketScenes::tournament ? "TOURNAMENT: CHOOSE YOUR TEAM"
                                              : "SINGLE GAME: CHOOSE THE TEAMS";
  Mark();
  if (engine::LaunchOptions::Current().autoplay) StartSequence(AutoChooseCo());
}

// Waits half a second, then takes the same path as a player's taps. It picks only the batting
// side, and gives up when no teams were loaded.
engine::Sequence TeamChoice::AutoChooseCo() {
  co_await engine::Seconds(0.5f);
  const int n = TeamData::single ? static_cast<int>(TeamData::single->teams.size()) : 0;
  if (n == 0) co_return;
  ChooseBatting(engine::Random::Range(0, n));
  Play();
}

// The batting choice wins a clash: with 2 batting and 5 fielding, choosing 5 to bat clears the
// fielding side to -1.
void TeamChoice::ChooseBatting(int team) {
  chosenBatting = team;
  if (chosenFielding == team) chosenFielding = -1;
  Mark();
}

void TeamChoice::ChooseFielding(int team) {
  chosenFielding = team == chosenBatting ? -1 : team;
  Mark();
}

// The chosen teams stand out; the rest are dimmed.
void TeamChoice::Mark() {
  for (auto* list : {battingList.get(), fieldingList.get()}) {
    if (!list) continue;
    const int chosen = list == battingList.get() ? chosenBatting : chosenFielding;
    for (auto& panel : list->panels) {
      if (!panel) continue;
      auto* image = panel->sceneObject().GetComponent<engine::Image>();
      if (image)
        image->color = panel->teamIndex == chosen ? engine::Color::Hex(0xf2c14e)
                                                  : engine::Color(1.0f, 1.0f, 1.0f, 0.85f);
    }
  }
  if (hint) {
    // The conditional yields a temporary list, which the reference keeps alive to the end of the
    // block; without team data it is empty and names come out blank.
    const auto& teams = TeamData::single ? TeamData::single->teams : std::vector<Team>{};
    auto name = [&](int i) {
      return i >= 0 && i < int(teams.size()) ? teams[size_t(i)].name : std::string();
    };
    if (chosenBatting < 0)
      hint->text = "Tap the team you will bat for.";
    else if (CricketScenes::tournament)
      hint->text = name(chosenBatting) + ": six pool games, then the knock-out. Tap PLAY.";
    else
      hint->text = name(chosenBatting) + " v " +
                   (chosenFielding < 0 ? "a team drawn at random" : name(chosenFielding)) +
                   ". Tap PLAY.";
  }
}

// Does nothing until a batting side is chosen. The fielding side is passed on only in a single
// game and only if picked, and the teams and mode are set before StartGame runs.
void TeamChoice::Play() {
  GameManager1* gm = GameManager1::single;
  if (!gm || chosenBatting < 0) return;
  gm->SetBattingTeam(chosenBatting);
  if (chosenFielding >= 0 && !CricketScenes::tournament) gm->SetFieldingTeam(chosenFielding);
  gm->SetTournamentMode(CricketScenes::tournament);
  sceneObject().SetActive(false);
  gm->StartGame();
}

}  // namespace cricket
