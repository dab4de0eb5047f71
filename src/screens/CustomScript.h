#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

class Toast;

namespace engine {
class Image;
class Sprite;
}  // namespace engine

// The hub menu laid over the main menu: a picture carousel, the stakes of an online match,
// LAN play, the cricket game, the coin shop, a free-coins video and the links, with the panels
// it shows and hides. Most of its buttons show the loading panel and act a few seconds later.
class CustomScript : public engine::Component {
 public:
  enum Panel {
    NEW_GAME = 0,
    SETTINGS = 1,
    COMING_SOON = 2,
    GUEST_LOGIN = 3,
    LOADING = 4,
    RESULT = 5
  };

  // Set in the scene.
  engine::Ref<engine::Image> FirstImage;
  int index_ = 0;
  std::vector<std::shared_ptr<engine::Sprite>> ImageList;
  std::array<engine::Ref<engine::SceneObject>, 6> CustomPanels;
  // Where the hub says that an advert button has nothing to show.
  engine::Ref<Toast> toast;
  static constexpr const char* NO_VIDEO_MESSAGE = "No video is ready right now.";

  // Positions in the build's scene list that the hub loads directly (see scenes/SceneList.cpp).
  int shopSceneIndex = 3;
  int cricketSceneIndex = 7;

  // The link buttons' web addresses.
  std::string storePageUrl;
  std::string rateUsUrl;
  std::string developerPageUrl;
  std::string privacyPolicyUrl;
  std::string cricketScheduleUrl;
  std::string facebookUrl;
  std::string gmailUrl;

  static constexpr float HUB_START_BALANCE = 500.0f;
  static constexpr float LAN_MIN_BALANCE = 100.0f;
  static constexpr float VIDEO_REWARD_COINS = 200.0f;
  // The hub's own record of video rewards (nothing else reads it).
  static constexpr const char* VIDEO_REWARD_KEY = "VideoRewardCoins";

  void OnCreate() override;
  void OnStart() override;

  void NextImage();
  void PreviousImage();
  void NewGame();
  void Setting_Panel();

  void CoinsBet200();
  void CoinsBet500();
  void CoinsBet700();
  void CoinsBet900();
  void CoinsBet1100();
  void loadingfalse200();
  void loadingfalse();
  void loadingfalse700();
  void loadingfalse900();
  void loadingfalse1100();

  void LANPLAY();
  void loadinglan();
  void CricketLoad();
  void cricloading();
  void GoToShop();
  void GoShop();
  void ShopCoins();
  void ComingSoonPanel();
  void CS();
  void GuestLogin();
  void GuestPanelLdisappear();
  void WatchVideo();
  void ShowAds();
  void backads();

  void Share();
  void RateUs();
  void MoreGames();
  void PrivacyPloicy();
  void LiveCricket();
  void OpenFacebook();
  void Gmail();

  void SetPanel(Panel panel, bool shown);
  // The loading panel's way back: the actions waiting behind it are called off and it goes.
  void CancelLoading();

 private:
  void SayNoVideo();
  void ShowImage();
  void RaiseBalanceToHubStart();
  // The stake buttons: the stake's flag, the loading panel, then the check after a while.
  void CoinsBet(int stake, void (CustomScript::*check)());
  // The lowest stake needs no coins; the others need at least the stake.
  void StakeCheck(int stake);
  void ShowLoadingThen(float seconds, void (CustomScript::*next)());
  // The check or the LAN request failed: the player stays, and learns why.
  void ShowResult();
  void LoadByPosition(int buildIndex);

  // The calls waiting behind the loading panel (each press schedules its own).
  std::vector<engine::ScheduleId> loadingCalls;
};
