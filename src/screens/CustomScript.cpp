#include "screens/CustomScript.h"

#include "platform/ads/Advertising.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "profile/PlayerInfo.h"
#include "profile/Prefs.h"
#include "screens/AdsManager.h"
#include "screens/AudioManager.h"
#include "platform/web/OpenUrl.h"
#include "screens/PoolSceneManager.h"
#include "screens/ScreenSleepHandler.h"
#include "screens/Toast.h"
#include "screens/ShopUI.h"

namespace {
constexpr int LOWEST_STAKE = 200;
constexpr float STAKE_CHECK_SECONDS = 3.0f;
constexpr float LAN_LOADING_SECONDS = 6.0f;
constexpr float CRICKET_LOADING_SECONDS = 3.0f;
constexpr float SHOP_LOADING_SECONDS = 3.0f;
constexpr float GUEST_PANEL_SECONDS = 3.0f;
constexpr const char* VIDEO_PLACEMENT = "rewarded";

float Balance() {
  PlayerInfo* profile = PlayerInfo::Instance();
  return profile ? profile->CoinBalance() : Prefs::CoinBalance();
}

}  // namespace

// A screen that turns out not to be there takes the loading panel away with its pop-up.
void CustomScript::OnCreate() {
  RegisterMessage(PoolSceneManager::SCENE_NOT_READY, [this] { SetPanel(LOADING, false); });
}

// The desktop has no banner advert to show at the top left, so the hub starts without one.
void CustomScript::OnStart() {
  ScreenSleepHandler::AllowScreenSleep(false);
  RaiseBalanceToHubStart();
  ShowImage();
}

// Coins won, bought or saved up must survive a visit to the menu: a balance below the hub's
// starting amount is raised to it, and a higher one is left alone.
void CustomScript::RaiseBalanceToHubStart() {
  PlayerInfo* profile = PlayerInfo::Instance();
  if (profile && profile->CoinBalance() < HUB_START_BALANCE)
    profile->SetCoinBalance(HUB_START_BALANCE);
}

void CustomScript::SetPanel(Panel panel, bool shown) {
  if (engine::SceneObject* o = CustomPanels[panel].get()) o->SetActive(shown);
}

// --- the carousel ---

void CustomScript::ShowImage() {
  engine::Image* image = FirstImage.get();
  if (!image || index_ < 0 || index_ >= static_cast<int>(ImageList.size())) return;
  image->sprite = ImageList[static_cast<size_t>(index_)];
}

void CustomScript::NextImage() {
  if (ImageList.empty()) return;
  index_ = index_ + 1 >= static_cast<int>(ImageList.size()) ? 0 : index_ + 1;
  ShowImage();
}

void CustomScript::PreviousImage() {
  if (ImageList.empty()) return;
  index_ = index_ - 1 < 0 ? static_cast<int>(ImageList.size()) - 1 : index_ - 1;
  ShowImage();
}

void CustomScript::NewGame() { SetPanel(NEW_GAME, true); }
void CustomScript::Setting_Panel() { SetPanel(SETTINGS, true); }

// --- stakes ---

void CustomScript::CoinsBet200() { CoinsBet(200, &CustomScript::loadingfalse200); }
void CustomScript::CoinsBet500() { CoinsBet(500, &CustomScript::loadingfalse); }
void CustomScript::CoinsBet700() { CoinsBet(700, &CustomScript::loadingfalse700); }
void CustomScript::CoinsBet900() { CoinsBet(900, &CustomScript::loadingfalse900); }
void CustomScript::CoinsBet1100() { CoinsBet(1100, &CustomScript::loadingfalse1100); }
void CustomScript::loadingfalse200() { StakeCheck(200); }
void CustomScript::loadingfalse() { StakeCheck(500); }
void CustomScript::loadingfalse700() { StakeCheck(700); }
void CustomScript::loadingfalse900() { StakeCheck(900); }
void CustomScript::loadingfalse1100() { StakeCheck(1100); }

void CustomScript::CoinsBet(int stake, void (CustomScript::*check)()) {
  Prefs::SetFlag(Prefs::StakeKey(stake), true);
  ShowLoadingThen(STAKE_CHECK_SECONDS, check);
}

// The balance is read when the check runs, not when the stake was chosen. After a start the
// result panel comes up too, and the scene change covers it at once; a match screen that is
// not there has told the player so already, and the stake panel would only confuse them.
void CustomScript::StakeCheck(int stake) {
  if (stake != LOWEST_STAKE && Balance() < static_cast<float>(stake)) {
    ShowResult();
    return;
  }
  AudioManager::ButtonSound();
  PoolSceneManager* navigation = PoolSceneManager::Instance();
  if (navigation && navigation->StartOnlineMatch()) SetPanel(RESULT, true);
}

// Over the loading panel, which is built last so that it covers everything else.
void CustomScript::ShowResult() {
  SetPanel(LOADING, false);
  SetPanel(RESULT, true);
}

// --- delayed actions behind the loading panel ---

void CustomScript::ShowLoadingThen(float seconds, void (CustomScript::*next)()) {
  SetPanel(LOADING, true);
  AdsManager::InterstitialStep();
  std::erase_if(loadingCalls, [this](engine::ScheduleId call) { return !IsScheduled(call); });
  loadingCalls.push_back(Schedule(seconds, [this, next] { (this->*next)(); }));
}

void CustomScript::CancelLoading() {
  for (engine::ScheduleId call : loadingCalls) CancelSchedule(call);
  loadingCalls.clear();
  SetPanel(LOADING, false);
}

void CustomScript::LANPLAY() { ShowLoadingThen(LAN_LOADING_SECONDS, &CustomScript::loadinglan); }

void CustomScript::loadinglan() {
  if (Balance() < LAN_MIN_BALANCE) {
    ShowResult();
    return;
  }
  if (PoolSceneManager* navigation = PoolSceneManager::Instance()) navigation->GoToLanLobby();
}

void CustomScript::CricketLoad() {
  ShowLoadingThen(CRICKET_LOADING_SECONDS, &CustomScript::cricloading);
}
void CustomScript::cricloading() { LoadByPosition(cricketSceneIndex); }

void CustomScript::GoToShop() { ShowLoadingThen(SHOP_LOADING_SECONDS, &CustomScript::GoShop); }
void CustomScript::GoShop() { LoadByPosition(shopSceneIndex); }

void CustomScript::LoadByPosition(int buildIndex) {
  if (PoolSceneManager* navigation = PoolSceneManager::Instance())
    navigation->LoadSceneAt(buildIndex);
}

// The shop opens on its coins tab from its first frame, not after the fade has shown tab 1.
void CustomScript::ShopCoins() {
  PoolSceneManager* navigation = PoolSceneManager::Instance();
  if (!navigation) return;
  ShopUI::OpenNextOnTab(ShopUI::COINS_TAB);
  if (!navigation->GoToShop()) ShopUI::OpenNextOnTab(1);
}

// Nothing is being loaded, so the panel shows at once.
void CustomScript::ComingSoonPanel() { CS(); }

void CustomScript::CS() {
  SetPanel(LOADING, false);
  SetPanel(COMING_SOON, true);
}

void CustomScript::GuestLogin() {
  SetPanel(GUEST_LOGIN, true);
  Schedule(GUEST_PANEL_SECONDS, [this] { GuestPanelLdisappear(); });
}

void CustomScript::GuestPanelLdisappear() { SetPanel(GUEST_LOGIN, false); }

// The reward reaches the balance as soon as the video is shown; the hub also keeps its own tally.
void CustomScript::WatchVideo() {
  engine::AdNetwork& network = engine::Advertising::Secondary();
  if (!network.IsVideoReady(VIDEO_PLACEMENT)) return SayNoVideo();
  network.ShowVideo(VIDEO_PLACEMENT);
  engine::PreferenceStore& store = engine::PreferenceStore::Get();
  store.SetInt(VIDEO_REWARD_KEY,
               store.GetInt(VIDEO_REWARD_KEY, 0) + static_cast<int>(VIDEO_REWARD_COINS));
  if (PlayerInfo* profile = PlayerInfo::Instance())
    profile->AddCoins(VIDEO_REWARD_COINS);
}

void CustomScript::ShowAds() {
  if (!AdsManager::IsAdvertReady()) return SayNoVideo();
  AdsManager::InterstitialStep();
}

// A desktop never has an advert: the button says so instead of doing nothing.
void CustomScript::SayNoVideo() {
  if (Toast* strip = toast.get()) strip->ShowToast(NO_VIDEO_MESSAGE, 3.0f);
}
void CustomScript::backads() { AdsManager::InterstitialStep(); }

// --- links ---

void CustomScript::Share() { engine::OpenUrl(storePageUrl); }
void CustomScript::RateUs() { engine::OpenUrl(rateUsUrl); }
void CustomScript::MoreGames() { engine::OpenUrl(developerPageUrl); }
void CustomScript::PrivacyPloicy() { engine::OpenUrl(privacyPolicyUrl); }
void CustomScript::LiveCricket() { engine::OpenUrl(cricketScheduleUrl); }

void CustomScript::OpenFacebook() {
  AdsManager::InterstitialStep();
  engine::OpenUrl(facebookUrl);
}

void CustomScript::Gmail() {
  AdsManager::InterstitialStep();
  engine::OpenUrl(gmailUrl);
}
