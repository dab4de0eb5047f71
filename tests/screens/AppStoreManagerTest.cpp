// The store-link service: the rating prompt's launch counting, its 0.25 s wait and its end
// once the player has been to the store listing; the links per platform, an empty one opening
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "NavigationTestKit.h"
#include "platform/core/Log.h"
#include "profile/Prefs.h"
#include "screens/AppStoreManager.h"
#include "screens/PopupManager.h"

namespace {

using testsupport::World;

// Launch compares only the start of an event with this, so the message after the heading does not
// matter.
constexpr const char* kHeading = "popup: ENJOYING BAIZE?";

// One launch straight into the main menu on `dir`, with the prompt due every `every` launches.
// Answers whether the prompt came up, and presses `button` on it if it did.
bool Launch(const std::string& dir, int every, const std::string& button = "") {
  World::Options options;
  // The World ends with this function, so what one launch passes to the next is what it stored in
  // this directory.
  options.dataDir = dir;
  options.askForRating = true;
  World world(options);
  world.LoadScene("MainMenu");
  // Set before time is stepped below, so that the chosen interval is in place when the prompt's
  // wait ends.
  AppStoreManager::Instance()->showRatePopupAfterLaunches = every;
  world.StepSeconds(0.2f);
  // Reads the events afresh at each call, so the same check serves before and after the wait.
  const auto shown = [&] {
    for (const std::string& e : world.events())
      if (e.rfind(kHeading, 0) == 0) return true;
    return false;
  };
  EXPECT_FALSE(shown()) << "not before 0.25 s";
  // 0.2 s and 0.1 s make 0.3 s, just past the 0.25 s wait. A prompt that has not come by now
  // counts as not due.
  world.StepSeconds(0.1f);
  if (!shown()) return false;
  if (!button.empty()) {
    world.StepSeconds(0.5f);
    EXPECT_TRUE(navtest::TapOn(world, button));
    world.StepSeconds(0.5f);
  }
  return true;
}

class AppStoreManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the string must be writable and holds the
    // real path afterwards. A new directory for each test makes its launch counting start from
    // nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "baize-rate-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string dir;
};

TEST_F(AppStoreManagerTest, EveryLaunchAsksUntilThePlayerGoesToRate) {
  // Leaving the prompt unanswered or choosing the negative button lets it come back at the next
  // launch; after the positive button two further launches stay quiet.
  EXPECT_TRUE(Launch(dir, 1));
  EXPECT_TRUE(Launch(dir, 1, "NegativeBtn"));  // later
  EXPECT_TRUE(Launch(dir, 1, "PositiveBtn"));  // rate now
  EXPECT_FALSE(Launch(dir, 1));
  EXPECT_FALSE(Launch(dir, 1));
}

TEST_F(AppStoreManagerTest, WithThreeTheThirdLaunchAfterThePromptAsks) {
  // The count starts again after a prompt: launches 1 and 2 are quiet, 3 asks, 4 and 5 are quiet,
  // 6 asks. No button is pressed, so the prompt is not ended by a visit to the store.
  const bool expected[] = {false, false, true, false, false, true};
  for (bool asks : expected) EXPECT_EQ(Launch(dir, 3), asks);
}

// The prompt due at a launch waits for the main menu: it never comes over another scene (the
// profile editor of a first launch, a scene started directly), and a launch that never gets to
// the menu is counted but not asked.
TEST_F(AppStoreManagerTest, ThePromptComesOnlyOverTheMainMenu) {
  const auto prompts = [](const World& world) {
    int n = 0;
    for (const std::string& e : world.events()) n += e.rfind(kHeading, 0) == 0 ? 1 : 0;
    return n;
  };
  for (const char* scene : {"EditProfile", "Shop"}) {
    SCOPED_TRACE(scene);
    World::Options options;
    options.dataDir = dir;
    options.askForRating = true;
    World world(options);
    world.LoadScene(scene);
    AppStoreManager::Instance()->showRatePopupAfterLaunches = 1;
    Prefs::SetLaunchCounter(0);
    world.StepSeconds(3.0f);
    EXPECT_EQ(prompts(world), 0);
    world.LoadScene("MainMenu");
    world.StepSeconds(1.0f);
    EXPECT_EQ(prompts(world), 1) << "once the menu is shown";
  }
  // Not due: a launch that stays in the shop is counted all the same.
  World::Options options;
  options.dataDir = dir;
  options.askForRating = true;
  World world(options);
  world.LoadScene("Shop");
  AppStoreManager::Instance()->showRatePopupAfterLaunches = 3;
  Prefs::SetLaunchCounter(0);
  world.StepSeconds(1.0f);
  EXPECT_EQ(Prefs::LaunchCounter(), 1);
  EXPECT_EQ(prompts(world), 0);
}

// A store_links.json with a fault leaves the built-in values, which must be the shipped ones.
TEST(AppStoreManager, TheBuiltInSettingsAreTheShippedFilesOwn) {
  // Neither object belongs to a scene. Only the second calls LoadSettings, so the first still has
  // the values from its member initialisers, and a setting changed in just one of the two places
  // fails here.
  AppStoreManager builtIn, fromFile;
  fromFile.LoadSettings();
  const AppStoreManager* built = &builtIn;
  const AppStoreManager* loaded = &fromFile;
  EXPECT_EQ(built->ratePopupHeading, loaded->ratePopupHeading);
  EXPECT_EQ(built->ratePopupMsg, loaded->ratePopupMsg);
  EXPECT_EQ(built->ratePopupPositiveBtnTxt, loaded->ratePopupPositiveBtnTxt);
  EXPECT_EQ(built->ratePopupNegativeBtnTxt, loaded->ratePopupNegativeBtnTxt);
  EXPECT_EQ(built->showRatePopupAfterLaunches, loaded->showRatePopupAfterLaunches);
  EXPECT_EQ(built->applicationId, loaded->applicationId);
  EXPECT_EQ(built->iTunesID, loaded->iTunesID);
  EXPECT_EQ(built->storeListingLinkPrefixAndroid, loaded->storeListingLinkPrefixAndroid);
  EXPECT_EQ(built->storeListingLinkPrefixIOS, loaded->storeListingLinkPrefixIOS);
  EXPECT_EQ(built->moreGamesLinkAndroid, loaded->moreGamesLinkAndroid);
  EXPECT_EQ(built->moreGamesLinkIOS, loaded->moreGamesLinkIOS);
  EXPECT_EQ(built->storeListingLinkDesktop, loaded->storeListingLinkDesktop);
  EXPECT_EQ(built->moreGamesLinkDesktop, loaded->moreGamesLinkDesktop);
}

TEST(AppStoreManager, LinksFollowThePlatformAndAnEmptyOneOpensNothing) {
  World world;
  world.LoadScene("MainMenu");
  world.Step();
  AppStoreManager& links = *AppStoreManager::Instance();
  // The links are set by hand so that the results below do not depend on the settings file.
  links.applicationId = "org.baize.pool";
  links.iTunesID = "123456";
  links.storeListingLinkPrefixAndroid = "https://play.example/details?id=";
  links.storeListingLinkPrefixIOS = "https://apps.example/app/id";
  links.moreGamesLinkAndroid = "https://play.example/dev";
  links.moreGamesLinkIOS = "https://apps.example/dev";
  links.platform = AppStoreManager::Platform::Android;
  // The Android listing is the prefix followed by the application id, while the link to more games
  // is used as it stands.
  EXPECT_EQ(links.StoreListingLink(), "https://play.example/details?id=org.baize.pool");
  EXPECT_EQ(links.MoreGamesLink(), "https://play.example/dev");
  links.platform = AppStoreManager::Platform::IOS;
  // The iOS listing puts the iTunes id after the prefix and then adds a fixed query.
  EXPECT_EQ(links.StoreListingLink(), "https://apps.example/app/id123456?mt=8");
  EXPECT_EQ(links.MoreGamesLink(), "https://apps.example/dev");

  links.platform = AppStoreManager::Platform::Desktop;
  links.storeListingLinkDesktop = "";
  // Cleared first, so that an entry found afterwards can only come from opening the page.
  engine::Log::ClearRecent();
  links.OpenRatingPage();
  EXPECT_TRUE(engine::Log::Recent().empty()) << "nothing opened, nothing reported";
  links.moreGamesLinkDesktop = "https://baize.example.org/games";
  links.OpenMoreGames();
  ASSERT_FALSE(engine::Log::Recent().empty());
  // On the desktop the opened link shows up in the log, which is how the test sees that it was
  // used.
  EXPECT_NE(engine::Log::Recent().back().find("https://baize.example.org/games"),
            std::string::npos);
}

}  // namespace
