#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "NavigationTestKit.h"
#include "network/PoolManager_Net.h"
#include "platform/ui/Image.h"
#include "profile/PlayerInfo.h"
#include "profile/Prefs.h"
#include "screens/CustomScript.h"

namespace {

using testsupport::World;

// The main menu with its hub, over stand-ins for the screens the hub leads to.
class CustomScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.engine().SetSceneList(navtest::ListWithStandIns());
    ASSERT_TRUE(world.LoadScene("MainMenu"));
    world.Step();
    hub = world.Find<CustomScript>();
    ASSERT_NE(hub, nullptr);
    PoolManager_Net::isOnline = false;
  }

  bool PanelShown(CustomScript::Panel panel) const {
    engine::SceneObject* o = hub->CustomPanels[panel].get();
    return o && o->activeSelf();
  }
  void SetBalance(float coins) { PlayerInfo::Instance()->SetCoinBalance(coins); }
  // Lets the delayed actions run, to the scene they lead to or to where the player stays.
  std::string Outcome() {
    world.StepSeconds(7.0f);
    navtest::ArriveAt(world, engine::SceneManager::ActiveSceneName(), 120);
    return engine::SceneManager::ActiveSceneName();
  }

  World world;
  CustomScript* hub = nullptr;
};

// Coins won, bought or saved up survive a visit to the hub: only a balance below 500 is
// raised to 500.
TEST_F(CustomScriptTest, OpeningTheHubRaisesABalanceBelow500AndNeverLowersOne) {
  EXPECT_FLOAT_EQ(PlayerInfo::Instance()->CoinBalance(), 500.0f) << "a fresh profile has 0";
  const struct {
    float before;
    float after;
  } cases[] = {{0.0f, 500.0f},   {-20.0f, 500.0f},   {499.0f, 500.0f},    {500.0f, 500.0f},
               {501.0f, 501.0f}, {9999.0f, 9999.0f}, {25000.0f, 25000.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    SetBalance(c.before);
    world.LoadScene("MainMenu");
    world.Step();
    EXPECT_FLOAT_EQ(PlayerInfo::Instance()->CoinBalance(), c.after);
  }
}

struct StakeCase {
  float balance;
  void (CustomScript::*bet)();
  int stake;
  bool starts;
};

// The check compares with the balance when it runs; the lowest stake needs no coins; a balance
// of exactly the stake is enough. Panel 5 comes up in every case.
TEST_F(CustomScriptTest, StakeChecksAt150And500) {
  const StakeCase cases[] = {
      {500.0f, &CustomScript::CoinsBet200, 200, true},
      {500.0f, &CustomScript::CoinsBet500, 500, true},
      {500.0f, &CustomScript::CoinsBet700, 700, false},
      {500.0f, &CustomScript::CoinsBet900, 900, false},
      {500.0f, &CustomScript::CoinsBet1100, 1100, false},
      {150.0f, &CustomScript::CoinsBet200, 200, true},
      {150.0f, &CustomScript::CoinsBet500, 500, false},
      {0.0f, &CustomScript::CoinsBet200, 200, true},
  };
  for (const StakeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.stake) + " at " + std::to_string(c.balance));
    world.LoadScene("MainMenu");
    world.Step();
    hub = world.Find<CustomScript>();
    SetBalance(c.balance);
    PoolManager_Net::isOnline = false;

    std::invoke(c.bet, *hub);
    EXPECT_TRUE(Prefs::GetFlag(Prefs::StakeKey(c.stake)));
    EXPECT_TRUE(PanelShown(CustomScript::LOADING));
    world.StepSeconds(2.9f);
    EXPECT_FALSE(PanelShown(CustomScript::RESULT));  // not before the 3 seconds
    world.StepSeconds(0.2f);
    EXPECT_TRUE(PanelShown(CustomScript::RESULT));
    EXPECT_EQ(PanelShown(CustomScript::LOADING), c.starts);  // a player who stays sees the result
    EXPECT_EQ(navtest::Fading(), c.starts);
    EXPECT_EQ(PoolManager_Net::isOnline, c.starts);
    navtest::ArriveAt(world, c.starts ? "Game_Net" : "MainMenu", 120);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), c.starts ? "Game_Net" : "MainMenu");
  }
}

TEST_F(CustomScriptTest, TheBalanceIsReadWhenTheCheckRunsNotWhenTheStakeIsChosen) {
  hub->CoinsBet500();
  world.StepSeconds(1.0f);
  SetBalance(499.0f);
  EXPECT_EQ(Outcome(), "MainMenu");
  EXPECT_TRUE(PanelShown(CustomScript::RESULT));
}

TEST_F(CustomScriptTest, StakeFlagsAreOnlyEverSet) {
  hub->CoinsBet1100();
  world.StepSeconds(4.0f);
  hub->CoinsBet200();
  EXPECT_TRUE(Prefs::GetFlag("1100"));
  EXPECT_TRUE(Prefs::GetFlag("200"));
  EXPECT_FALSE(Prefs::GetFlag("500"));
}

TEST_F(CustomScriptTest, LanPlayNeedsAHundredCoins) {
  struct Case {
    float balance;
    const char* scene;
  };
  for (const Case& c : {Case{500.0f, "Lobby_LAN"}, Case{150.0f, "Lobby_LAN"},
                        Case{100.0f, "Lobby_LAN"}, Case{99.0f, "MainMenu"}}) {
    world.LoadScene("MainMenu");
    world.Step();
    hub = world.Find<CustomScript>();
    SetBalance(c.balance);
    hub->LANPLAY();
    world.StepSeconds(5.9f);
    EXPECT_EQ(navtest::Fading(), false) << c.balance;  // nothing before the 6 seconds
    EXPECT_EQ(Outcome(), c.scene) << c.balance;
    if (c.balance < 100.0f) {
      EXPECT_TRUE(PanelShown(CustomScript::RESULT));
      EXPECT_FALSE(PanelShown(CustomScript::LOADING));
    }
  }
}

// The hub enters the shop and the cricket game by their positions in the scene list.
TEST_F(CustomScriptTest, TheShopAndTheCricketGameLoadByPosition) {
  EXPECT_EQ(scenes::SceneList()[static_cast<size_t>(hub->shopSceneIndex)].name, "Shop");
  EXPECT_EQ(scenes::SceneList()[static_cast<size_t>(hub->cricketSceneIndex)].name, "CricketMenu");
  hub->GoToShop();
  world.StepSeconds(2.9f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
  world.StepSeconds(0.2f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Shop");
  EXPECT_FALSE(navtest::Fading());  // directly, without the fade

  world.LoadScene("MainMenu");
  world.Step();
  world.Find<CustomScript>()->CricketLoad();
  world.StepSeconds(3.1f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "CricketMenu");
}

// Nothing loads behind it, so it waits for nothing.
TEST_F(CustomScriptTest, ComingSoonShowsAtOnce) {
  hub->ComingSoonPanel();
  EXPECT_FALSE(PanelShown(CustomScript::LOADING));
  EXPECT_TRUE(PanelShown(CustomScript::COMING_SOON));
}

TEST_F(CustomScriptTest, GuestLoginShowsItsPanelForThreeSeconds) {
  hub->GuestLogin();
  EXPECT_TRUE(PanelShown(CustomScript::GUEST_LOGIN));
  world.StepSeconds(2.9f);
  EXPECT_TRUE(PanelShown(CustomScript::GUEST_LOGIN));
  world.StepSeconds(0.2f);
  EXPECT_FALSE(PanelShown(CustomScript::GUEST_LOGIN));
}

TEST_F(CustomScriptTest, NewGameAndSettingsOpenTheirPanels) {
  hub->NewGame();
  hub->Setting_Panel();
  EXPECT_TRUE(PanelShown(CustomScript::NEW_GAME));
  EXPECT_TRUE(PanelShown(CustomScript::SETTINGS));
}

TEST_F(CustomScriptTest, TheCarouselWrapsBothWays) {
  ASSERT_EQ(hub->ImageList.size(), 3u);
  EXPECT_EQ(hub->index_, 0);
  EXPECT_EQ(hub->FirstImage->sprite, hub->ImageList[0]);
  hub->PreviousImage();
  EXPECT_EQ(hub->index_, 2);
  EXPECT_EQ(hub->FirstImage->sprite, hub->ImageList[2]);
  hub->NextImage();
  hub->NextImage();
  EXPECT_EQ(hub->index_, 1);
  EXPECT_EQ(hub->FirstImage->sprite, hub->ImageList[1]);
}

// Leaving the menu cancels what its buttons scheduled.
TEST_F(CustomScriptTest, LeavingTheMenuCancelsTheDelayedActions) {
  hub->CoinsBet200();
  world.LoadScene("EditProfile");
  PoolManager_Net::isOnline = false;
  world.StepSeconds(5.0f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "EditProfile");
  EXPECT_FALSE(PoolManager_Net::isOnline);
}

TEST_F(CustomScriptTest, TheHubKeepsTheScreenAwake) {
  EXPECT_FALSE(world.backend().screenSaverEnabled());
}

// No video advert is ever ready on the desktop: the free-coins button does nothing.
TEST_F(CustomScriptTest, WatchVideoWithoutAnAdvertDoesNothing) {
  hub->WatchVideo();
  world.Step();
  EXPECT_FLOAT_EQ(PlayerInfo::Instance()->CoinBalance(), 500.0f);
}

}  // namespace
