/*
 * Switches the shop's pages and takes coin payments from the profile. Scene start, tab clicks,
 * Next, Previous and the jump to the coin store go through ActivateTab, which takes numbers from 1
 * but stores selectedTabIdx from 0. Pay either lowers the balance or shows a pop-up whose first
 * button leads back to ActivateTab.
 */
#include "screens/ShopUI.h"

#include "platform/ui/Image.h"
#include "profile/PlayerInfo.h"
#include "screens/AdsManager.h"
#include "screens/AudioManager.h"
#include "screens/Formatter.h"
#include "screens/PoolSceneManager.h"
#include "screens/PopupManager.h"

void ShopUI::OpenNextOnTab(int tabNumber) { nextOpeningTab = tabNumber; }

void ShopUI::OnStart() {
  const int opening = nextOpeningTab;
  // The request is static and outlives the scene, so it is reset once taken; otherwise the next
  // shop would open on the same tab.
  nextOpeningTab = 1;
  ActivateTab(opening);
}

void ShopUI::ActivateTab(int tabNumber) {
  const int index = tabNumber - 1;
  if (index < 0 || index >= static_cast<int>(tabs.size())) return;
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
    const bool shown = i == index;
    if (engine::SceneObject* page = tabs[static_cast<size_t>(i)].get()) page->SetActive(shown);
    if (i < static_cast<int>(tabBtnImages.size()))
      if (engine::Image* button = tabBtnImages[static_cast<size_t>(i)].get())
        button->sprite = shown ? tabSpriteActive : tabSpriteInactive;
  }
  selectedTabIdx = index;
}

void ShopUI::Tab_OnClick(int tabNumber) {
  AudioManager::ButtonSound();
  ActivateTab(tabNumber);
}

void ShopUI::NextBtn_OnClick() {
  AudioManager::ButtonSound();
  // On the last page the index stays put: with three tabs, index 2 gives 2 again and tab 3 is
  // simply reactivated.
  ActivateTab(GetNextTabIdx() + 1);
}

void ShopUI::PreviousBtn_OnClick() {
  AudioManager::ButtonSound();
  ActivateTab(GetPreviousTabIdx() + 1);
}

int ShopUI::GetNextTabIdx() const {
  const int last = static_cast<int>(tabs.size()) - 1;
  return selectedTabIdx < last ? selectedTabIdx + 1 : selectedTabIdx;
}

int ShopUI::GetPreviousTabIdx() const { return selectedTabIdx > 0 ? selectedTabIdx - 1 : 0; }

void ShopUI::OpenCoinsTab() { ActivateTab(COINS_TAB); }

void ShopUI::CloseBtn_OnClick() {
  AudioManager::ButtonSound();
  AdsManager::InterstitialStep();
  if (PoolSceneManager* navigation = PoolSceneManager::Instance())
    navigation->LoadScene(navigation->mainMenuSceneName);
}

void ShopUI::backads() { AdsManager::InterstitialStep(); }

bool ShopUI::Pay(float price) {
  PlayerInfo* profile = PlayerInfo::Instance();
  if (!profile) return false;
  const float balance = profile->CoinBalance();
  if (balance >= price) {
    profile->SetCoinBalance(balance - price);
    return true;
  }
  ShowInsufficientCoinsPopup(price, balance);
  return false;
}

void ShopUI::ShowInsufficientCoinsPopup(float price, float balance) {
  PopupManager* popups = PopupManager::Instance();
  if (!popups) return;
  engine::Ref<ShopUI> self(this);
  auto hide = [] {
    AudioManager::ButtonSound();
    if (PopupManager* p = PopupManager::Instance()) p->HidePopup();
  };
  // Pay calls this only with a balance below the price, so the shortfall is above 0: price 500 and
  // balance 350 show 150.
  popups->ShowPopup(
      insufficientCoinsHeading,
      insufficientCoinsMsg + "\n\nCoins needed: " + Formatter::FormatCash(price - balance),
      "Buy Coins", "Cancel",
      [self, hide] {
        // The pop-up is hidden before the page changes; the shop is tested because it may be gone
        // by the time the player answers.
        hide();
        if (self) self->OpenCoinsTab();
      },
      hide, hide);
}
