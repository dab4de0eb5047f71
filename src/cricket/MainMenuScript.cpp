/*
 * Runs the main menu: buttons switch panels on and off, arrows step the match choices, and links
 * open web addresses. At the start the stored choices set the indices, and the pictures are drawn
 * from them. From then on each arrow press changes one index, redraws its picture and saves all
 * three choices, so the store follows the screen. The results list is read afresh whenever its
 * panel opens, and starting a match asks for an advert before loading the scene.
 */
#include "cricket/MainMenuScript.h"

#include "cricket/Advert.h"
#include "cricket/CricketScenes.h"
#include "cricket/GameResults.h"
#include "cricket/MatchChoices.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/web/OpenUrl.h"
#include "screens/Toast.h"

namespace cricket {

void MainMenuScript::OnStart() {
  // The stored indices replace the members' defaults before the pictures are drawn; otherwise the
  // menu would show one choice and hold another.
  const MatchChoices chosen = MatchChoices::Load();
  index = chosen.pitch;
  difficultyIndex = chosen.difficulty;
  oversIndex = chosen.overs;
  ShowPicture(pitchArray, index, Pitch);
  ShowPicture(pitchTextArray, index, PitchText);
  ShowPicture(DiffiArray, difficultyIndex, Difficulty);
  ShowPicture(OversArray, oversIndex, Overs);
  // The loading panel goes away by time alone, five seconds after the start.
  engine::Component::Schedule(5.0f, [this] { LoadingFalse(); });
}

// A panel that isn't set is skipped, so a button for it does nothing.
void MainMenuScript::Show(const Panel& panel, bool on) {
  if (panel) panel->SetActive(on);
}

// Opening a panel here leaves the others as they are; only CoinAndTeamSelectionClose and
// MainPanelShow swap one set for another.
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
void MainMenuScript::Schedule2Panel() {
  // Without a text to fill, the panel still opens, just with no list written.
  if (engine::Text* list = resultsText.get()) {
    std::string lines;
    for (const GameResults::Game& game : GameResults::Load())
      lines += (lines.empty() ? "" : "\n") + GameResults::Line(game);
    list->text = lines.empty() ? NO_RESULTS : lines;
  }
  Show(Schedule2, true);
}
void MainMenuScript::Schedule2PanelClose() { Show(Schedule2, false); }

void MainMenuScript::CoinAndTeamSelectionClose() {
  Show(Coin, false);
  Show(TeamSelection, false);
  Show(MatchDisplay, true);
}

void MainMenuScript::CoinBOxFunc() {
  Show(CoinBox, true);
  engine::Component::Schedule(2.0f, [this] { CoinBOxOff(); });
}
void MainMenuScript::CoinBOxOff() { Show(CoinBox, false); }

// Closes just the panels listed; one left out keeps its state, so a new panel that must close on
// the way back has to be added here.
void MainMenuScript::MainPanelShow() {
  Show(MainPanel, true);
  for (const Panel* p :
       {&SettingPanel, &Schedule, &TeamSchedule, &CommingSoon, &Coin, &Shop, &MatchDisplay})
    Show(*p, false);
}

void MainMenuScript::LoadingFalse() { Show(Loading, false); }

// Unlike the advert buttons, this neither checks that an advert is ready nor shows a toast; the
// scene is loaded either way.
void MainMenuScript::LoadScene() {
  ShowAdvert();
  CricketScenes::Load(1);
}

void MainMenuScript::RemoveADs() { ShowAdvertOrSayNone(); }
void MainMenuScript::ShowInterstitial() { ShowAdvertOrSayNone(); }
void MainMenuScript::ShowVideo() { ShowAdvertOrSayNone(); }

// A desktop never has an advert: the button says so, as the pool hub's do, instead of nothing.
void MainMenuScript::ShowAdvertOrSayNone() {
  if (IsAdvertReady())
    ShowAdvert();
  else if (Toast* strip = toast.get())
    strip->ShowToast(NO_VIDEO_MESSAGE, 3.0f);
}

// Each choice moves alone and is kept at once; the next match reads it from the store.
void MainMenuScript::Step(const Pictures& pictures, int& choice, int step, const ImageRef& image) {
  StepCarousel(pictures, choice, step, image);
  SaveChoices();
}

// The pitch's picture and its name are one choice: either arrow moves both.
void MainMenuScript::StepPitch(int step) {
  // Only this call moves `index`; the next one draws the name at the place reached. Stepping both
  // would move the shared index twice for one press.
  Step(pitchArray, index, step, Pitch);
  ShowPicture(pitchTextArray, index, PitchText);
}

// Writes all three choices together, so the two that didn't move are stored again with their
// current values.
void MainMenuScript::SaveChoices() const {
  MatchChoices chosen;
  chosen.pitch = index;
  chosen.difficulty = difficultyIndex;
  chosen.overs = oversIndex;
  chosen.Save();
}

void MainMenuScript::PitchNext() { StepPitch(+1); }
void MainMenuScript::PitchPrevious() { StepPitch(-1); }
void MainMenuScript::PitchTextNext() { StepPitch(+1); }
void MainMenuScript::PitchtextPrevious() { StepPitch(-1); }
void MainMenuScript::NextSelect() { Step(DiffiArray, difficultyIndex, +1, Difficulty); }
void MainMenuScript::PreviousSelect() { Step(DiffiArray, difficultyIndex, -1, Difficulty); }
void MainMenuScript::NextSelectOvers() { Step(OversArray, oversIndex, +1, Overs); }
void MainMenuScript::PreviousSelectOvers() { Step(OversArray, oversIndex, -1, Overs); }

namespace {
// All the links pass through this check, so an address that isn't openable makes its button do
// nothing.
void Open(const std::string& url) {
  if (engine::IsOpenableUrl(url)) engine::OpenUrl(url);
}
}  // namespace

void MainMenuScript::MoreGames() { Open(moreGamesUrl); }
void MainMenuScript::RateUs() { Open(rateUsUrl); }
void MainMenuScript::OtherCricketGame() { Open(otherCricketGameUrl); }
void MainMenuScript::OnLineStreaming() { Open(streamingUrl); }
void MainMenuScript::OnlineSchedule() { Open(scheduleUrl); }
void MainMenuScript::PP() { Open(privacyPolicyUrl); }

}  // namespace cricket
