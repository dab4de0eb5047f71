/*
 * Runs the pause panel's show and hide clips and its three buttons. Showing activates the holder
 * before playing its clip; hiding only starts the other clip, whose end event switches the holder
 * off. Each button unpauses the match, and Quit then leaves for the menu instead of hiding the
 * panel.
 */
#include "screens/PauseUI.h"

#include "match/PoolManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/Animator.h"
#include "profile/Prefs.h"
#include "screens/AdsManager.h"
#include "screens/AudioManager.h"
#include "screens/NetworkSession.h"
#include "screens/PoolSceneManager.h"
#include "screens/ShowHideAnimation.h"

namespace {

void CloseNetworkConnection() {
  if (NetworkSession* network = engine::FindObjectOfType<NetworkSession>())
    network->CleanAndStopHost();
}

// Through the scene navigation's fade; a match started without the services (tests, tools)
// loads the menu directly.
void GoToMainMenu() {
  if (PoolSceneManager* navigation = PoolSceneManager::Instance())
    navigation->GoToMainMenu();
  else
    engine::SceneManager::LoadScene("MainMenu");
}

}  // namespace

void PauseUI::OnCreate() {
  screens::SetUpShowHideAnimation(*this);
  if (holder) holder->SetActive(false);
}

void PauseUI::ShowPauseUI() {
  isOpen = true;
  if (holder) holder->SetActive(true);
  if (anim) anim->Play(showClip.name);
}

// Turns false as the clip starts, so IsOpen() can answer no while the panel is still fading from
// view.
void PauseUI::HidePauseUI() {
  isOpen = false;
  if (anim) anim->Play(hideClip.name);
}

void PauseUI::HideAnim_OnEnded() {
  if (holder) holder->SetActive(false);
}

void PauseUI::ResumeBtn_OnClick() {
  AudioManager::ButtonSound();
  if (poolManager) poolManager->UnpauseGame();
  HidePauseUI();
}

void PauseUI::CloseBtn_OnClick() {
  AudioManager::ButtonSound();
  AdsManager::InterstitialStep();
  if (poolManager) poolManager->UnpauseGame();
  HidePauseUI();
}

void PauseUI::QuitBtn_OnClick() {
  Prefs::SetFlag(Prefs::k_panelsOff, true);
  AudioManager::ButtonSound();
  AdsManager::InterstitialStep();
  if (poolManager) poolManager->UnpauseGame();
  // Closed before the navigation starts, while the session can still be found in the current
  // scene; without a session this does nothing.
  CloseNetworkConnection();
  GoToMainMenu();
}

void PauseUI::PlaySwooshSound() { AudioManager::SwooshSound(); }
