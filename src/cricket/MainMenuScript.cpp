/*
 * Runs the menu by switching panels on and off, stepping picture lists and opening links. OnStart
 * fills the four carousel images from the shared index and schedules the end of the loading panel.
 * From then on the public handlers do the work: panel handlers go through Show, carousel handlers
 * through Step, and link handlers pass a stored address to OpenUrl.
 */
#include "cricket/MainMenuScript.h"

#include "cricket/Advert.h"
#include "cricket/CricketScenes.h"
#include "platform/core/SceneObject.h"
#include "platform/web/OpenUrl.h"

namespace cricket {

void MainMenuScript::OnStart() {
  ShowPicture(pitchArray, index, Pitch);
  ShowPicture(pitchTextArray, index, PitchText);
  ShowPicture(DiffiArray, index, Difficulty);
  ShowPicture(OversArray, index, Overs);
  // The loading panel goes after a fixed five seconds; nothing here checks whether any loading has
  // finished.
  engine::Component::Schedule(5.0f, [this] { LoadingFalse(); });
}

void MainMenuScript::Show(const Panel& panel, bool on) {
  // A panel left unset is skipped, so handlers need no null checks of their own.
  if (panel) panel->SetActive(on);
}

// The opening handlers switch on their own panel and hide nothing, so panels can be open on top of
// each other.
void MainMenuScript::Play() { Show(MatchDisplay, true); }
void MainMenuScript::Quick() { Show(TeamSelection, true); }
void MainMenuScript::TeamSelectionPanel() { Show(TeamSelection, true); }
void MainMenuScript::Setting() { Show(SettingPanel, true); }
void MainMenuScript::SettingPanelOpen() { Show(SettingPanel, true); }
void MainMenuScript::SettingPanelClose() { Show(SettingPanel, false); }
void MainMenuScript::CommingSoonPanel() { Show(CommingSoon, true); }
void MainMenuScript::CommingSoonPanelClose() { Show(CommingSoon, false); }
void MainMenuScript::ShopPanel() { Show(Shop, true); }
void MainMenuScript::ShopClosefun() { Show(ShopClose, false); }
void MainMenuScript::CoinPanel() { Show(Coin, true); }
void MainMenuScript::SchedulePanel() { Show(Schedule, true); }
void MainMenuScript::SchedulePanelClose() { Show(Schedule, false); }
void MainMenuScript::TeamSchedulePanel() { Show(TeamSchedule, true); }
void MainMenuScript::TeamSchedulePanelClose() { Show(TeamSchedule, false); }
void MainMenuScript::Schedule2Panel() { Show(Schedule2, true); }
void MainMenuScript::Schedule2PanelClose() { Show(Schedule2, false); }

// Ends on the match display whichever of the two panels was open, since hiding one that is already
// off is harmless.
void MainMenuScript::CoinAndTeamSelectionClose() {
  Show(Coin, false);
  Show(TeamSelection, false);
  Show(MatchDisplay, true);
}

// The box hides itself two seconds later through CoinBOxOff, which can also be called directly to
// close it sooner.
void MainMenuScript::CoinBOxFunc() {
  Show(CoinBox, true);
  engine::Component::Schedule(2.0f, [this] { CoinBOxOff(); });
}
void MainMenuScript::CoinBOxOff() { Show(CoinBox, false); }

void MainMenuScript::MainPanelShow() {
  Show(MainPanel, true);
  // The list holds pointers so the references are not copied. A panel missing from it keeps its
  // current state, so one that must close on return to the main panel has to be added here.
  for (const Panel* p :
       {&SettingPanel, &Schedule, &TeamSchedule, &CommingSoon, &Coin, &Shop, &MatchDisplay})
    Show(*p, false);
}

void MainMenuScript::LoadingFalse() { Show(Loading, false); }

void MainMenuScript::LoadScene() {
  // The advert is requested before the scene change, while this menu's scene is still the current
  // one.
  ShowAdvert();
  CricketScenes::Load(1);
}

void MainMenuScript::RemoveADs() { ShowAdvert(); }
void MainMenuScript::ShowInterstitial() { ShowAdvert(); }
void MainMenuScript::ShowVideo() { ShowAdvert(); }

// Every carousel passes the same index member, with +1 for next and -1 for previous. Just the
// image given is handed on, so the other three are not redrawn from here.
void MainMenuScript::Step(const Pictures& pictures, int step, const ImageRef& image) {
  StepCarousel(pictures, index, step, image);
}

void MainMenuScript::PitchNext() { Step(pitchArray, +1, Pitch); }
void MainMenuScript::PitchPrevious() { Step(pitchArray, -1, Pitch); }
void MainMenuScript::PitchTextNext() { Step(pitchTextArray, +1, PitchText); }
void MainMenuScript::PitchtextPrevious() { Step(pitchTextArray, -1, PitchText); }
void MainMenuScript::NextSelect() { Step(DiffiArray, +1, Difficulty); }
void MainMenuScript::PreviousSelect() { Step(DiffiArray, -1, Difficulty); }
void MainMenuScript::NextSelectOvers() { Step(OversArray, +1, Overs); }
void MainMenuScript::PreviousSelectOvers() { Step(OversArray, -1, Overs); }

void MainMenuScript::MoreGames() { engine::OpenUrl(moreGamesUrl); }
void MainMenuScript::RateUs() { engine::OpenUrl(rateUsUrl); }
void MainMenuScript::OtherCricketGame() { engine::OpenUrl(otherCricketGameUrl); }
void MainMenuScript::OnLineStreaming() { engine::OpenUrl(streamingUrl); }
void MainMenuScript::OnlineSchedule() { engine::OpenUrl(scheduleUrl); }
void MainMenuScript::PP() { engine::OpenUrl(privacyPolicyUrl); }

}  // namespace cricket
