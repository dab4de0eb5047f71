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

  std::string ratePopupHeading;
  std::string ratePopupMsg;
  std::string ratePopupPositiveBtnTxt;
  std::string ratePopupNegativeBtnTxt;
  int showRatePopupAfterLaunches = 1;
  std::string moreGamesLinkAndroid;
  std::string moreGamesLinkIOS;
  std::string iTunesID;
  std::string k_storeListingVisited = "IsStoreListingVisited";
  std::string storeListingLinkPrefixAndroid;
  std::string storeListingLinkPrefixIOS;
  // The platform this build runs on, its application identifier, and the desktop's links.
  Platform platform = Platform::Desktop;
  std::string applicationId;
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
  // A pop-up lives in the scene it was made in: while the first screen is still being left,
  // the prompt waits for the screen the player lands on.
  void ShowRatingPopupWhenSettled();
  static void Open(const std::string& link);
};
