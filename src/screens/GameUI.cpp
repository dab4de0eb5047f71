#include "screens/GameUI.h"

#include "match/PoolManager.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Text.h"
#include "players/Slider.h"
#include "players/SpinKnob.h"
#include "players/SpinKnobButton.h"
#include "players/SpinMenu.h"
#include "profile/Prefs.h"
#include "screens/AdsManager.h"
#include "screens/AudioManager.h"
#include "screens/Formatter.h"
#include "screens/PauseUI.h"
#include "screens/PlayerUI.h"
#include "screens/PoolSceneManager.h"
#include "screens/PopupManager.h"
#include "screens/Toast.h"

#include <array>

namespace {
constexpr std::array<int, 5> STAKES{200, 500, 700, 900, 1100};

// A pop-up on its way out is still up until it has gone.
bool PopupIsUp() {
  const PopupManager* popups = PopupManager::Instance();
  return popups && popups->popup && !popups->popup->pendingDestroy();
}
}  // namespace

void GameUI::OnStart() { EnableControls(false); }

void GameUI::OnUpdate() {
  if (engine::Input::GetKeyDown(engine::Key::Escape)) OnEscape();
}

// A pop-up has the key to itself, and the end of the match has no pause.
void GameUI::OnEscape() {
  if (!pauseUI || PopupIsUp()) return;
  if (pauseUI->IsOpen())
    pauseUI->ResumeBtn_OnClick();
  else if (!poolManager || !poolManager->IsGameConcluded())
    PauseBtn_OnClick();
}

void GameUI::EnableControls(bool enable) {
  controlsEnabled = enable;
  if (cueSlider) {
    if (enable)
      cueSlider->ShowSlider();
    else
      cueSlider->HideSlider();
  }
  if (spinKnobBtn) spinKnobBtn->SetInteraction(enable);
  if (spinMenu) spinMenu->SetInteraction(enable);
  if (spinKnob) spinKnob->SetInteraction(enable);
}

void GameUI::ResetSpin() {
  if (spinKnob) {
    spinKnob->Reset();
    if (spinKnobBtn) spinKnobBtn->SetKnobPosition(spinKnob->Input());
  }
  if (spinMenu) spinMenu->HideMenu();
}

std::shared_ptr<engine::Sprite> GameUI::GetBallSprite(int ballNumber) const {
  if (ballNumber < 0 || ballNumber >= static_cast<int>(ballSprites.size())) return nullptr;
  return ballSprites[static_cast<std::size_t>(ballNumber)];
}

// The stake and mode flags are set by the menus and never cleared, so the label shows the
// largest stake ever chosen here, unless a mode flag was ever set: then the mode's text, the
// offline one over the special one. With no flag at all it keeps the scene's text.
void GameUI::SetPrize(float /*prizeAmount*/) {
  if (!prizeTxt) return;
  for (int stake : STAKES)
    if (Prefs::GetFlag(Prefs::StakeKey(stake)))
      prizeTxt->text = Formatter::FormatCash(static_cast<float>(stake));
  if (Prefs::GetFlag(Prefs::k_playSpecial)) prizeTxt->text = "PlaySpecial";
  if (Prefs::GetFlag(Prefs::k_playOffline)) prizeTxt->text = "PlayOffline";
}

void GameUI::PauseBtn_OnClick() {
  AudioManager::ButtonSound();
  AdsManager::InterstitialStep();
  if (poolManager) poolManager->PauseGame();
  if (pauseUI) pauseUI->ShowPauseUI();
}

PlayerPanel* GameUI::Player1Panel() const { return player1UI.get(); }
PlayerPanel* GameUI::Player2Panel() const { return player2UI.get(); }

void GameUI::ShowToast(const std::string& msg, float seconds) {
  if (toastHandler) toastHandler->ShowToast(msg, seconds);
}

bool GameUI::IsShowingToast() const { return toastHandler && toastHandler->IsShowing(); }

int GameUI::ToastsWaiting() const { return toastHandler ? toastHandler->Waiting() : 0; }

std::string GameUI::FormatName(const std::string& name) const {
  return Formatter::FormatName(name);
}

void GameUI::ShowPopup(const std::string& heading, const std::string& msg,
                       const std::string& positiveBtnTxt, const std::string& negativeBtnTxt,
                       std::function<void()> positiveAction, std::function<void()> negativeAction,
                       std::function<void()> closeAction) {
  if (PopupManager* popups = PopupManager::Instance())
    popups->ShowPopup(heading, msg, positiveBtnTxt, negativeBtnTxt, std::move(positiveAction),
                      std::move(negativeAction), std::move(closeAction));
}

void GameUI::HidePopup() {
  if (PopupManager* popups = PopupManager::Instance()) popups->HidePopup();
}

void GameUI::PlayButtonSound() { AudioManager::ButtonSound(); }

// Through the scene navigation's fade; a match started without the services (tests, tools)
// reloads directly.
void GameUI::RestartScene() {
  if (PoolSceneManager* scenes = PoolSceneManager::Instance())
    scenes->RestartScene();
  else
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
}

void GameUI::GoToMainMenu() {
  if (PoolSceneManager* scenes = PoolSceneManager::Instance())
    scenes->LoadScene(scenes->mainMenuSceneName);
}

void GameUI::ShowEndOfMatchVideo() {
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowEndOfMatchVideo();
}
