#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SingletonComponent.h"

// The store-link service: the game's store listing and the maker's other games, and, after a
// set number of launches, the pop-up that asks the player to rate the game. Its texts and
// addresses are settings (assets/data/store_links.json); an empty address opens nothing.
class AppStoreManager : public engine::SingletonComponent<AppStoreManager> {
 public:
  enum class Platform { Android, IOS, Desktop };
  static constexpr const char* DataFile = "data/store_links.json";
  static constexpr float RATE_POPUP_DELAY_SECONDS = 0.25f;

  // Until LoadSettings, and when the file has a fault, the values the shipped file gives, so a
  // damaged file never brings up an empty prompt on every launch.
  std::string ratePopupHeading = "ENJOYING BAIZE?";
  std::string ratePopupMsg =
      "If the game gives you a good time, please take a moment to rate it.\nThank you for playing!";
  std::string ratePopupPositiveBtnTxt = "RATE NOW";
  std::string ratePopupNegativeBtnTxt = "LATER";
  int showRatePopupAfterLaunches = 3;
  std::string moreGamesLinkAndroid;
  std::string moreGamesLinkIOS;
  std::string iTunesID;
  std::string k_storeListingVisited = "IsStoreListingVisited";
  std::string storeListingLinkPrefixAndroid = "https://play.google.com/store/apps/details?id=";
  std::string storeListingLinkPrefixIOS = "https://apps.apple.com/app/id";
  // The platform this build runs on, its application identifier, and the desktop's links.
  Platform platform = Platform::Desktop;
  std::string applicationId = "org.baize.pool";
  std::string storeListingLinkDesktop;
  std::string moreGamesLinkDesktop;

  // The service object with the settings of assets/data.
  static engine::Template Prefab();
  void LoadSettings();

  void OnCreate() override;
  void OnStart() override;

  bool IsStoreListingVisited() const;
  void SetIsStoreListingVisited(bool visited);
  std::string StoreListingLink() const;
  std::string MoreGamesLink() const;
  void OpenRatingPage();
  void OpenMoreGames();
  void ShowRatingPopup();

 private:
  // A pop-up lives in the scene it was made in: the prompt waits until the main menu is the
  // screen shown.
  void ShowRatingPopupWhenSettled();
  static void Open(const std::string& link);
};
