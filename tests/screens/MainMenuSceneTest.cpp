// The main menu as a player meets it, driven by taps and the Escape key: failed stake checks,
// the loading panel's way back, screens that are not built yet, the link buttons and Escape.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NavigationTestKit.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "players/AiLevel.h"
#include "players/Player_AI.h"
#include "profile/PlayerInfo.h"
#include "profile/Prefs.h"
#include "screens/AppStoreManager.h"
#include "screens/CustomScript.h"
#include "screens/MainMenuUI.h"
#include "screens/PlayerUI.h"
#include "screens/PopupManager.h"
#include "screens/ShopUI.h"

namespace {

using testsupport::World;

const char* const kNotReadyEvent = "popup: COMING SOON | This part of the game is not ready yet.";

// One opening of the menu in a world of its own (the event lines start empty for each).
struct MenuScreen {
  World world;
  MainMenuUI* menu = nullptr;
  CustomScript* hub = nullptr;
  bool faded = false;  // whether a scene change covered the screen at any step

  MenuScreen(std::vector<engine::SceneEntry> scenes, bool panelsOff) {
    world.engine().SetSceneList(std::move(scenes));
    Prefs::SetFlag(Prefs::k_panelsOff, panelsOff);
    world.LoadScene("MainMenu");
    world.Step();
    menu = world.Find<MainMenuUI>();
    hub = world.Find<CustomScript>();
  }

  void Step(float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      world.Step();
      faded = faded || navtest::Fading();
    }
  }
  void Tap(const std::string& name) {
    ASSERT_TRUE(navtest::TapOn(world, name)) << name << " is not on the screen";
    faded = faded || navtest::Fading();
  }
  void Escape() {
    world.PressKey(engine::Key::Escape);
    faded = faded || navtest::Fading();
  }
  bool Shown(CustomScript::Panel panel) const {
    engine::SceneObject* o = hub->CustomPanels[panel].get();
    return o && o->activeSelf();
  }
  static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }
  // The pop-up is up and not on its way out.
  static bool PopupUp() {
    PopupManager* popups = PopupManager::Instance();
    return popups && popups->popup && !popups->popup->pendingDestroy() &&
           popups->popup->activeInHierarchy();
  }
  std::string Scene() const { return engine::SceneManager::ActiveSceneName(); }
};

std::unique_ptr<MenuScreen> WithStandIns(bool panelsOff = true) {
  return std::make_unique<MenuScreen>(navtest::ListWithStandIns(), panelsOff);
}
// The build's own list: the LAN lobby, the networked match and the cricket game hold
// only their places in it.
std::unique_ptr<MenuScreen> AsBuilt(bool panelsOff = true) {
  return std::make_unique<MenuScreen>(scenes::SceneList(), panelsOff);
}
// The build's list with the LAN lobby and the networked match holding only their places, as in
// a build that has not got them.
std::unique_ptr<MenuScreen> WithoutNetworkScreens(bool panelsOff = true) {
  return std::make_unique<MenuScreen>(
      navtest::ListWith({{"Lobby_LAN", nullptr}, {"Game_Net", nullptr}}), panelsOff);
}

// A failed check shows the stakes panel above the loading panel, so its OK can be pressed and
// the player is back in the menu.
TEST(MainMenuScene, AFailedStakeCheckOrLanRequestShowsTheStakesPanelOnTop) {
  struct Case {
    const char* button;
    float balance;
    float wait;
  };
  const Case cases[] = {{"Stake700", 500.0f, 3.2f},
                        {"Stake900", 500.0f, 3.2f},
                        {"Stake1100", 500.0f, 3.2f},
                        {"Stake500", 150.0f, 3.2f},
                        {"LanPlayButton", 99.0f, 6.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    auto screen = WithStandIns();
    PlayerInfo::Instance()->SetCoinBalance(c.balance);
    screen->Tap(c.button);
    EXPECT_TRUE(screen->Shown(CustomScript::LOADING));
    screen->Step(c.wait);
    EXPECT_TRUE(screen->Shown(CustomScript::RESULT));
    EXPECT_FALSE(screen->Shown(CustomScript::LOADING));
    screen->Tap("OkButton");
    EXPECT_FALSE(screen->Shown(CustomScript::RESULT));
    EXPECT_FALSE(screen->faded);
    EXPECT_EQ(screen->Scene(), "MainMenu");
  }
}

// BACK on the loading panel calls off whatever was about to happen behind it.
TEST(MainMenuScene, BackOnTheLoadingPanelCallsOffWhatWaitsBehindIt) {
  const std::vector<std::vector<std::string>> presses = {
      {"BotMatchOption"},
      {"PassNPlayOption"},
      {"Stake200"},
      {"Stake1100"},
      {"LanPlayButton"},
      {"ShopEntryButton"},
      {"NewGameButton", "CricketButton"},
  };
  for (const auto& press : presses) {
    SCOPED_TRACE(press.back());
    auto screen = WithStandIns();
    for (const std::string& name : press) screen->Tap(name);
    ASSERT_TRUE(screen->Shown(CustomScript::LOADING));
    screen->Step(1.0f);
    screen->Tap("BackButton");
    EXPECT_FALSE(screen->Shown(CustomScript::LOADING));
    screen->Step(7.0f);
    EXPECT_FALSE(screen->faded);
    EXPECT_EQ(screen->Scene(), "MainMenu");
    EXPECT_FALSE(screen->Shown(CustomScript::LOADING));
    EXPECT_FALSE(screen->Shown(CustomScript::RESULT));
    EXPECT_FALSE(screen->Shown(CustomScript::COMING_SOON));
    EXPECT_EQ(navtest::CountEvents(screen->world, "scene: MainMenu"), 1);
  }
}

// Several presses wait behind one loading panel; one BACK calls them all off.
TEST(MainMenuScene, OneBackCallsOffEveryWaitingPress) {
  auto screen = WithStandIns();
  screen->menu->BotMatchBtn_OnClick();
  screen->hub->CoinsBet200();
  screen->hub->LANPLAY();
  screen->Tap("BackButton");
  screen->Step(7.0f);
  EXPECT_FALSE(screen->faded);
  EXPECT_EQ(screen->Scene(), "MainMenu");
}

// The hub's cricket entry opens the cricket game's menu, after its loading panel.
TEST(MainMenuScene, TheCricketButtonOpensTheCricketGame) {
  auto screen = AsBuilt();
  screen->menu->ScrollOptionsTo(1.0f);
  screen->world.Step();
  screen->Tap("NewGameButton");
  screen->Tap("CricketButton");
  screen->Step(4.0f);
  EXPECT_EQ(screen->Scene(), "CricketMenu");
  EXPECT_EQ(navtest::CountEvents(screen->world, kNotReadyEvent), 0);
}

// Every way to a screen the build does not have yet ends in the same pop-up, in the menu,
// without a fade, with no loading or stakes panel left behind; its OK takes it away.
TEST(MainMenuScene, ScreensNotBuiltYetSayComingSoon) {
  const std::vector<std::vector<std::string>> presses = {
      {"OnlineOption"}, {"Stake200"}, {"Stake500"}, {"LanOption"}, {"LanPlayButton"},
  };
  for (const auto& press : presses) {
    SCOPED_TRACE(press.back());
    auto screen = WithoutNetworkScreens();
    screen->menu->ScrollOptionsTo(1.0f);  // the last card is off the row's right end at first
    screen->world.Step();
    engine::Log::ClearRecent();
    for (const std::string& name : press) screen->Tap(name);
    screen->Step(7.0f);
    EXPECT_FALSE(screen->faded);
    EXPECT_EQ(screen->Scene(), "MainMenu");
    EXPECT_EQ(navtest::CountEvents(screen->world, kNotReadyEvent), 1);
    EXPECT_TRUE(MenuScreen::PopupUp());
    EXPECT_FALSE(screen->Shown(CustomScript::LOADING));
    EXPECT_FALSE(screen->Shown(CustomScript::RESULT));
    bool reported = false;
    for (const std::string& line : engine::Log::Recent())
      reported = reported || line.find("not in the build") != std::string::npos;
    EXPECT_TRUE(reported);

    screen->Tap("PositiveBtn");
    screen->Step(0.5f);
    EXPECT_FALSE(MenuScreen::PopupUp());
  }
}

// The menu's LAN card and the hub's LAN PLAY both open the LAN lobby (the hub's after its
// loading panel).
TEST(MainMenuScene, BothLanEntriesOpenTheLobby) {
  for (const char* press : {"LanOption", "LanPlayButton"}) {
    SCOPED_TRACE(press);
    auto screen = AsBuilt();
    screen->menu->ScrollOptionsTo(1.0f);
    screen->world.Step();
    screen->Tap(press);
    screen->Step(7.0f);
    EXPECT_TRUE(navtest::ArriveAt(screen->world, "Lobby_LAN", 120));
    EXPECT_EQ(navtest::CountEvents(screen->world, kNotReadyEvent), 0);
  }
}

// Three ways into the shop: the menu's shop button (with the fade), the hub's shop entry (by
// position, after its loading panel, without the fade) and the coin pill's plus, which opens
// the shop on its coin store.
TEST(MainMenuScene, TheShopOpensFromTheMenuAndTheHub) {
  const struct {
    std::string button;
    bool fades;
    int tab;
  } cases[] = {{"ShopButton", true, 0}, {"ShopEntryButton", false, 0}, {"BuyCoins", true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    auto screen = AsBuilt();
    screen->Tap(c.button);
    screen->Step(3.5f);
    ASSERT_TRUE(navtest::ArriveAt(screen->world, "Shop"));
    EXPECT_EQ(screen->faded, c.fades);
    EXPECT_EQ(screen->world.Find<ShopUI>()->selectedTabIdx, c.tab);
    EXPECT_EQ(navtest::CountEvents(screen->world, kNotReadyEvent), 0);
  }
}

// The shipped settings set no address, so no link shows; a link shows once its address is set,
// and then reaches the browser opener (which in a headless run only logs it).
TEST(MainMenuScene, ALinkShowsOnlyWithItsAddressAndOpensIt) {
  auto screen = WithStandIns();
  CustomScript& hub = *screen->hub;
  struct Link {
    const char* button;
    std::string* url;
  };
  const Link links[] = {{"ShareButton", &hub.storePageUrl},
                        {"RateButton", &hub.rateUsUrl},
                        {"DeveloperButton", &hub.developerPageUrl},
                        {"PrivacyButton", &hub.privacyPolicyUrl},
                        {"FacebookButton", &hub.facebookUrl},
                        {"GmailButton", &hub.gmailUrl},
                        {"CricketNewsButton", &hub.cricketScheduleUrl},
                        {"MoreGamesButton", &screen->menu->moreGamesUrl}};
  auto opened = [](const std::string& url) {
    for (const std::string& line : engine::Log::Recent())
      if (line.find(url) != std::string::npos && line.find("headless") != std::string::npos)
        return true;
    return false;
  };
  screen->Tap("SettingsButton");
  screen->Step(0.1f);
  for (const Link& link : links) {
    EXPECT_TRUE(link.url->empty()) << link.button << " ships with an address";
    EXPECT_LT(navtest::CentreOf(link.button).x, 0.0f) << link.button << " shows without one";
  }
  EXPECT_GE(navtest::CentreOf("SoundSwitch").x, 0.0f);
  EXPECT_GE(navtest::CentreOf("AdsButton").x, 0.0f);

  for (const Link& link : links) *link.url = std::string("https://baize.test/") + link.button;
  screen->Step(0.1f);
  for (const Link& link : links) {
    if (std::string(link.button) == "MoreGamesButton") screen->Tap("Close");
    engine::Log::ClearRecent();
    screen->Tap(link.button);
    EXPECT_TRUE(opened(*link.url)) << link.button;
  }
}

// The settings panel's sound switch is the top bar's: the listener's volume, kept in the profile.
TEST(MainMenuScene, TheSoundSwitchTurnsTheSoundOffAndOnAndKeepsIt) {
  auto screen = WithStandIns();
  ASSERT_TRUE(Prefs::IsSoundOn());
  screen->Tap("SettingsButton");
  screen->Tap("SoundSwitch");
  screen->Step(0.1f);
  EXPECT_FALSE(Prefs::IsSoundOn());
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  EXPECT_EQ(engine::Find("SoundSwitch")->GetComponentInChildren<engine::Text>()->text,
            "SOUND: OFF");
  screen->Tap("SoundSwitch");
  screen->Step(0.1f);
  EXPECT_TRUE(Prefs::IsSoundOn());
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
  EXPECT_EQ(engine::Find("SoundSwitch")->GetComponentInChildren<engine::Text>()->text, "SOUND: ON");
}

// The computer's level is chosen on the VS COMPUTER card without starting the match, is kept in
// the store for the next opening of the menu, and the match against the computer plays at it and
// shows it on the computer's panel beside its name.
TEST(MainMenuScene, TheLevelChosenOnTheCardIsKeptAndShownOnTheComputersPanel) {
  auto screen = AsBuilt();
  ASSERT_EQ(ChosenAiLevel(), AiLevel::BEGINNER) << "a new profile starts with a beginner";
  auto lit = [&](AiLevel level) {
    const auto i = static_cast<std::size_t>(level);
    return screen->menu->aiLevelChoices.at(i)->sprite == screen->menu->aiLevelChosenSprite;
  };
  EXPECT_TRUE(lit(AiLevel::BEGINNER));
  screen->Tap("AiLevel_pro");
  screen->Step(0.1f);
  EXPECT_EQ(Prefs::AiLevel(), "pro");
  EXPECT_TRUE(lit(AiLevel::PRO));
  EXPECT_FALSE(lit(AiLevel::BEGINNER));
  EXPECT_FALSE(MenuScreen::Shown(screen->menu->LoadingPanel)) << "choosing is not playing";

  screen->world.LoadScene("MainMenu");
  screen->world.Step();
  screen->menu = screen->world.Find<MainMenuUI>();
  ASSERT_NE(screen->menu, nullptr);
  EXPECT_TRUE(lit(AiLevel::PRO)) << "kept for the next opening";

  screen->Tap("BotMatchOption");
  ASSERT_TRUE(navtest::ArriveAt(screen->world, "Game_Local", 600));
  screen->Step(1.0f);
  Player_AI* bot = screen->world.Find<Player_AI>();
  ASSERT_NE(bot, nullptr);
  EXPECT_EQ(AiLevelFor(*bot), AiLevel::PRO);
  EXPECT_EQ(bot->playerName(), "BOT");
  auto* panel = dynamic_cast<PlayerUI*>(bot->ui());
  ASSERT_TRUE(panel && panel->nameTxt);
  EXPECT_EQ(panel->nameTxt->text, "BOT \xC2\xB7 PRO");
}

// No advert is ever ready on the desktop: the advert buttons say so rather than do nothing.
TEST(MainMenuScene, TheAdvertButtonsSayThatNoVideoIsReady) {
  for (const char* button : {"FreeCoinsButton", "AdsButton"}) {
    auto screen = WithStandIns();
    if (std::string(button) == "AdsButton") screen->Tap("SettingsButton");
    screen->Tap(button);
    screen->Step(0.2f);
    EXPECT_EQ(navtest::CountEvents(screen->world, "toast: No video is ready right now."), 1)
        << button;
  }
}

TEST(MainMenuScene, EscapeOnTheBareMenuDoesNothing) {
  auto screen = WithStandIns();
  screen->Escape();
  screen->Step(0.5f);
  EXPECT_EQ(screen->Scene(), "MainMenu");
  EXPECT_FALSE(screen->faded);
  for (int panel = 0; panel < 6; ++panel)
    EXPECT_FALSE(screen->Shown(static_cast<CustomScript::Panel>(panel))) << panel;
  EXPECT_TRUE(MenuScreen::Shown(screen->menu->Menu));
  EXPECT_EQ(screen->world.events(), (std::vector<std::string>{"scene: MainMenu"}));
}

// The welcome pays nothing, so it promises nothing: it states the coins the profile holds, and
// its button leaves them as they were.
TEST(MainMenuScene, TheWelcomeStatesTheBalanceAndPaysNothing) {
  auto screen = WithStandIns(false);
  PlayerInfo::Instance()->SetCoinBalance(1000.0f);
  screen->Step(0.1f);
  engine::SceneObject* amount = engine::Find("WelcomeLine");
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->GetComponentInChildren<engine::Text>()->text,
            "You have 1,000 coins to play with.");
  screen->Tap("GuestButton");
  screen->Tap("WelcomePlayButton");
  screen->Step(0.1f);
  EXPECT_FALSE(MenuScreen::Shown(screen->menu->AwardedCoins));
  EXPECT_FLOAT_EQ(PlayerInfo::Instance()->CoinBalance(), 1000.0f);
}

// Escape closes the top-most open panel, as that panel's own button would, one per press.
TEST(MainMenuScene, EscapeClosesTheTopMostPanel) {
  auto screen = WithStandIns(false);  // the welcome panels: the login over the coin award
  MainMenuUI& menu = *screen->menu;
  screen->Escape();
  EXPECT_FALSE(MenuScreen::Shown(menu.Loginpanel));
  EXPECT_TRUE(MenuScreen::Shown(menu.AwardedCoins));
  EXPECT_TRUE(screen->Shown(CustomScript::GUEST_LOGIN));  // as PLAY AS GUEST does
  screen->Escape();
  EXPECT_FALSE(MenuScreen::Shown(menu.AwardedCoins));

  screen->hub->NewGame();
  screen->hub->Setting_Panel();  // built above the new-game panel
  screen->Escape();
  EXPECT_FALSE(screen->Shown(CustomScript::SETTINGS));
  EXPECT_TRUE(screen->Shown(CustomScript::NEW_GAME));
  screen->Escape();
  EXPECT_FALSE(screen->Shown(CustomScript::NEW_GAME));

  screen->hub->ComingSoonPanel();
  screen->Step(4.2f);
  ASSERT_TRUE(screen->Shown(CustomScript::COMING_SOON));
  screen->Escape();
  EXPECT_FALSE(screen->Shown(CustomScript::COMING_SOON));
  EXPECT_EQ(screen->Scene(), "MainMenu");
  EXPECT_FALSE(screen->faded);
}

TEST(MainMenuScene, EscapeOnTheLoadingPanelIsItsBack) {
  auto screen = WithStandIns();
  screen->Tap("BotMatchOption");
  screen->Escape();
  EXPECT_FALSE(screen->Shown(CustomScript::LOADING));
  screen->Step(6.0f);
  EXPECT_FALSE(screen->faded);
  EXPECT_EQ(screen->Scene(), "MainMenu");
}

// The pop-up sits above every panel, so Escape takes it away first.
TEST(MainMenuScene, EscapeTakesThePopUpAwayBeforeThePanelUnderIt) {
  auto screen = WithoutNetworkScreens();
  PlayerInfo::Instance()->SetCoinBalance(0.0f);
  screen->Tap("Stake700");
  screen->Step(3.2f);
  ASSERT_TRUE(screen->Shown(CustomScript::RESULT));
  PoolSceneManager::Instance()->StartOnlineMatch();  // a screen not built yet: the pop-up
  screen->Step(0.5f);
  ASSERT_TRUE(MenuScreen::PopupUp());
  screen->Escape();
  screen->Step(0.5f);
  EXPECT_FALSE(MenuScreen::PopupUp());
  EXPECT_TRUE(screen->Shown(CustomScript::RESULT));
  screen->Escape();
  EXPECT_FALSE(screen->Shown(CustomScript::RESULT));
}

}  // namespace

namespace {

// Whether `inner`'s rectangle on screen lies within `outer`'s (to half a pixel).
bool Within(const std::string& inner, const std::string& outer) {
  engine::SceneObject* i = engine::Find(inner);
  engine::SceneObject* o = engine::Find(outer);
  if (!i || !o) return false;
  const engine::Rect a = i->GetComponent<engine::RectTransform>()->screenRect();
  const engine::Rect b = o->GetComponent<engine::RectTransform>()->screenRect();
  return a.x >= b.x - 0.5f && a.x + a.width <= b.x + b.width + 0.5f;
}

bool Active(const std::string& name) {
  engine::SceneObject* o = engine::Find(name);
  return o && o->activeInHierarchy();
}

// The desktop window cannot hold the four game cards: an arrow says more lie to the right and
// brings the last one in. A very wide one holds them all, centred, with no arrow.
TEST(MainMenuScene, TheGameCardsShowAnArrowWhenCutAndSitCentredWhenTheyFit) {
  {
    World::Options options;
    options.width = 1280;
    options.height = 720;
    World world(options);
    Prefs::SetFlag(Prefs::k_panelsOff, true);  // no welcome panel over the cards
    world.LoadScene("MainMenu");
    world.Step(2);
    EXPECT_FALSE(Within("LanOption", "Options"));
    EXPECT_TRUE(Active("NextOptions"));
    EXPECT_FALSE(Active("PreviousOptions"));
    ASSERT_TRUE(navtest::TapOn(world, "NextOptions"));
    world.Step(2);
    EXPECT_TRUE(Within("LanOption", "Options"));
    EXPECT_TRUE(Active("PreviousOptions"));
    EXPECT_FALSE(Active("NextOptions"));
  }
  World::Options options;
  options.width = 3000;
  options.height = 1000;
  World world(options);
  world.LoadScene("MainMenu");
  world.Step(2);
  for (const char* card : {"BotMatchOption", "PassNPlayOption", "OnlineOption", "LanOption"})
    EXPECT_TRUE(Within(card, "Options")) << card;
  EXPECT_FALSE(Active("NextOptions"));
  EXPECT_FALSE(Active("PreviousOptions"));
  const float left = navtest::CentreOf("BotMatchOption").x;
  const float right = navtest::CentreOf("LanOption").x;
  EXPECT_NEAR((left + right) * 0.5f, navtest::CentreOf("Options").x, 1.0f);
}

}  // namespace
