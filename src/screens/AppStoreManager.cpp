/*
 * Loads the store links and the rating prompt's texts, counts launches in Prefs, and asks for a
 * rating once the count reaches the configured number. The template builder adds the component and
 * then loads the settings, which OnStart compares with the launch count. From there a repeating
 * timer waits for the main menu before ShowRatingPopup runs. Links are picked by the platform
 * field and pass through Open. A press on the prompt's positive button stores a flag that ends
 * later prompts.
 */
#include "screens/AppStoreManager.h"

#include <map>
#include <optional>

#include "platform/core/LaunchOptions.h"
#include "platform/core/Scene.h"
#include "platform/data/FieldReader.h"
#include "platform/web/OpenUrl.h"
#include "profile/Prefs.h"
#include "screens/AudioManager.h"
#include "screens/MainMenuUI.h"
#include "screens/PoolSceneManager.h"
#include "screens/PopupManager.h"

engine::Template AppStoreManager::Prefab() {
  return {"AppStoreManager",
          [](engine::SceneObject& root) { root.AddComponent<AppStoreManager>().LoadSettings(); }};
}

namespace {

// The service's settings as the file has them.
struct StoreLinkSettings {
  std::map<std::string, std::string> texts;
  int showRatePopupAfterLaunches = 1;
};

// LoadSettings looks its texts up by these same strings. A key it uses but that is absent here
// would come back from the map as an empty string and overwrite the member's default.
constexpr const char* kTextKeys[] = {"ratePopupHeading",
                                     "ratePopupMsg",
                                     "ratePopupPositiveBtnTxt",
                                     "ratePopupNegativeBtnTxt",
                                     "applicationId",
                                     "iTunesID",
                                     "storeListingLinkPrefixAndroid",
                                     "storeListingLinkPrefixIOS",
                                     "moreGamesLinkAndroid",
                                     "moreGamesLinkIOS",
                                     "storeListingLinkDesktop",
                                     "moreGamesLinkDesktop"};

StoreLinkSettings ReadSettings(engine::FieldReader& d) {
  StoreLinkSettings settings;
  for (const char* key : kTextKeys) settings.texts[key] = d.String(key);
  settings.showRatePopupAfterLaunches = d.Int("showRatePopupAfterLaunches");
  return settings;
}

}  // namespace

// Kept as they are when the file has a fault (it is logged).
void AppStoreManager::LoadSettings() {
  // The file is read into a separate struct, so the members change only after the whole read has
  // succeeded and never hold a mix of file values and defaults.
  std::optional<StoreLinkSettings> read =
      engine::ReadDataFile<StoreLinkSettings>(DataFile, &ReadSettings);
  if (!read) return;
  std::map<std::string, std::string>& t = read->texts;
  ratePopupHeading = t["ratePopupHeading"];
  ratePopupMsg = t["ratePopupMsg"];
  ratePopupPositiveBtnTxt = t["ratePopupPositiveBtnTxt"];
  ratePopupNegativeBtnTxt = t["ratePopupNegativeBtnTxt"];
  applicationId = t["applicationId"];
  iTunesID = t["iTunesID"];
  storeListingLinkPrefixAndroid = t["storeListingLinkPrefixAndroid"];
  storeListingLinkPrefixIOS = t["storeListingLinkPrefixIOS"];
  moreGamesLinkAndroid = t["moreGamesLinkAndroid"];
  moreGamesLinkIOS = t["moreGamesLinkIOS"];
  storeListingLinkDesktop = t["storeListingLinkDesktop"];
  moreGamesLinkDesktop = t["moreGamesLinkDesktop"];
  showRatePopupAfterLaunches = read->showRatePopupAfterLaunches;
}

void AppStoreManager::OnCreate() {
  SingletonComponent<AppStoreManager>::OnCreate();
  // A second copy that did not become the registered instance stops here, so it is neither kept
  // across scenes nor answers the message.
  if (!IsRegisteredInstance()) return;
  sceneObject().MarkPersistent();
  // The main menu's more-games button reaches the service by message.
  RegisterMessage("OpenMoreGames", [this] { OpenMoreGames(); });
}

// Once per launch: the service is made once and survives scene changes.
// Runs that nobody plays (the computer on both sides, a picture taken for review) have nobody
// to ask.
void AppStoreManager::OnStart() {
  const engine::LaunchOptions& run = engine::LaunchOptions::Current();
  // Leaving before the counter is touched keeps unattended runs from using up the player's
  // launches.
  if (run.autoplay || !run.screenshot.empty()) return;
  const int launches = Prefs::LaunchCounter() + 1;
  Prefs::SetLaunchCounter(launches);
  // The match is exact. With a setting of 3, launches 1 and 2 only store their count, and launch 3
  // schedules the prompt and starts again from 0. Once the listing has been visited this returns
  // before the reset, so the count simply runs on.
  if (launches != showRatePopupAfterLaunches || IsStoreListingVisited()) return;
  Schedule(RATE_POPUP_DELAY_SECONDS, [this] { ShowRatingPopupWhenSettled(); });
  // The count restarts when the prompt is scheduled, not when it appears, so a launch that ends
  // before the menu is shown has still used its turn.
  Prefs::SetLaunchCounter(0);
}

namespace {
bool MainMenuShown() {
  const MainMenuUI* menu = engine::FindObjectOfType<MainMenuUI>();
  return menu && menu->Menu && menu->Menu->activeInHierarchy();
}
}  // namespace

// The prompt comes over the main menu only, never over a screen the player is busy in (the
// profile editor of a first launch, a scene started directly); a launch that never gets to the
// menu is not asked.
void AppStoreManager::ShowRatingPopupWhenSettled() {
  PoolSceneManager* navigation = PoolSceneManager::Instance();
  // Tries again every quarter of a second until no scene change is running and the menu is
  // visible. Without a scene manager, only the menu decides.
  if ((navigation && navigation->IsChangingScene()) || !MainMenuShown()) {
    Schedule(RATE_POPUP_DELAY_SECONDS, [this] { ShowRatingPopupWhenSettled(); });
    return;
  }
  ShowRatingPopup();
}

bool AppStoreManager::IsStoreListingVisited() const {
  return Prefs::GetFlag(k_storeListingVisited);
}
void AppStoreManager::SetIsStoreListingVisited(bool visited) {
  Prefs::SetFlag(k_storeListingVisited, visited);
}

std::string AppStoreManager::StoreListingLink() const {
  switch (platform) {
    case Platform::Android:
      return storeListingLinkPrefixAndroid + applicationId;
    case Platform::IOS:
      return storeListingLinkPrefixIOS + iTunesID + "?mt=8";
    case Platform::Desktop:
      return storeListingLinkDesktop;
  }
  // Reached only if the field holds a value outside the enum; Open ignores the empty result.
  return "";
}

std::string AppStoreManager::MoreGamesLink() const {
  switch (platform) {
    case Platform::Android:
      return moreGamesLinkAndroid;
    case Platform::IOS:
      return moreGamesLinkIOS;
    case Platform::Desktop:
      return moreGamesLinkDesktop;
  }
  return "";
}

void AppStoreManager::Open(const std::string& link) {
  if (!link.empty()) engine::OpenUrl(link);
}

void AppStoreManager::OpenRatingPage() { Open(StoreListingLink()); }
void AppStoreManager::OpenMoreGames() { Open(MoreGamesLink()); }

void AppStoreManager::ShowRatingPopup() {
  PopupManager* popups = PopupManager::Instance();
  if (!popups) return;
  // The pop-up keeps its callbacks until a button is pressed, so they hold a checked reference
  // instead of a bare this, and look the pop-up manager up afresh.
  engine::Ref<AppStoreManager> self(this);
  // Closes the prompt without setting the visited flag, so the question returns after another full
  // round of launches.
  auto hide = [] {
    AudioManager::ButtonSound();
    if (PopupManager* p = PopupManager::Instance()) p->HidePopup();
  };
  popups->ShowPopup(
      ratePopupHeading, ratePopupMsg, ratePopupPositiveBtnTxt, ratePopupNegativeBtnTxt,
      [self] {
        AudioManager::ButtonSound();
        if (self) {
          self->OpenRatingPage();
          // Set by the press itself, whether or not a page opened, and read by OnStart to stop
          // asking.
          self->SetIsStoreListingVisited(true);
        }
        if (PopupManager* p = PopupManager::Instance()) p->HidePopup();
      },
      hide, hide);
}
