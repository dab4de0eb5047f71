/*
 * Opens the main menu in a fresh world and checks what its button handlers do to the panels, the
 * stored flags and the active scene. Each test calls Open first, which builds a MenuWorld and
 * points the fixture's menu into it. Handlers are mostly called directly; the last test goes
 * through a real tap instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <functional>
#include <string>

#include "NavigationTestKit.h"
#include "match/PoolManager_Local.h"
#include "network/PoolManager_Net.h"
#include "platform/render/Art.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "profile/PlayerInfo.h"
#include "profile/Prefs.h"
#include "screens/MainMenuUI.h"

namespace {

using testsupport::World;

// The main menu after a first launch, over stand-ins for the screens it leads to.
struct MenuWorld {
  World world;
  MainMenuUI* menu = nullptr;

  // The order matters: the scene list must be in place before the first load, and Launch must run
  // before PlayerInfo is used. The flag and the avatar are set before MainMenu loads, so the menu
  // opens with them.
  explicit MenuWorld(bool panelsOff) {
    world.engine().SetSceneList(navtest::ListWithStandIns());
    world.LoadScene("Launch");  // the services and a first profile
    navtest::ArriveAt(world, "EditProfile");
    if (panelsOff) Prefs::SetFlag(Prefs::k_panelsOff, true);
    PlayerInfo::Instance()->SetPlayerAvatarId("avatar_panda");
    world.LoadScene("MainMenu");
    world.Step();
    menu = world.Find<MainMenuUI>();
  }
};

class MainMenuUITest : public ::testing::Test {
 protected:
  void Open(bool panelsOff = false) {
    // Without this reset, make_unique would build the new world before the assignment destroyed
    // the old one.
    opened.reset();  // one world at a time
    opened = std::make_unique<MenuWorld>(panelsOff);
    menu = opened->menu;
    ASSERT_NE(menu, nullptr);
  }
  World& world() { return opened->world; }
  // Looks at the object's own switch, not its parents', and counts an empty reference as not
  // shown.
  static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }

  std::unique_ptr<MenuWorld> opened;
  // Points into the world that opened holds, so it is good only until the next Open.
  MainMenuUI* menu = nullptr;
};

TEST_F(MainMenuUITest, TheMenuOpensWithItsWelcomePanelsUntilAMatchWasQuit) {
  Open(false);
  EXPECT_TRUE(Shown(menu->Loginpanel));
  EXPECT_TRUE(Shown(menu->AwardedCoins));
  EXPECT_TRUE(Shown(menu->Menu));
  EXPECT_FALSE(Shown(menu->LoadingPanel));
}

TEST_F(MainMenuUITest, AfterQuittingAMatchTheMenuOpensStraightAway) {
  Open(true);
  EXPECT_FALSE(Shown(menu->Loginpanel));
  EXPECT_FALSE(Shown(menu->AwardedCoins));
  EXPECT_TRUE(Shown(menu->Menu));
}

TEST_F(MainMenuUITest, TheProfileShowsItsPictureAndName) {
  Open(true);
  // MenuWorld gave the profile avatar_panda, so this is the picture that id must lead to.
  EXPECT_EQ(menu->profileImg->sprite, engine::Art::Load("avatars/panda.svg"));
  EXPECT_EQ(menu->profileNameTxt->text, PlayerInfo::Instance()->PlayerName());
  EXPECT_FLOAT_EQ(menu->optionsScrollRect->horizontalNormalizedPosition(), 0.0f);
}

TEST_F(MainMenuUITest, TheSoundSwitchTogglesTheStoredStateAndItsPicture) {
  Open(true);
  ASSERT_TRUE(Prefs::IsSoundOn());
  EXPECT_EQ(menu->soundBtnImg->sprite, menu->soundOnSprite);
  menu->SoundBtn_OnClick();
  EXPECT_FALSE(Prefs::IsSoundOn());
  EXPECT_EQ(menu->soundBtnImg->sprite, menu->soundOffSprite);
  menu->SoundBtn_OnClick();
  EXPECT_TRUE(Prefs::IsSoundOn());
  EXPECT_EQ(menu->soundBtnImg->sprite, menu->soundOnSprite);
}

TEST_F(MainMenuUITest, LocalMatchesStartAfterTheLoadingPanelInTheirMode) {
  struct Case {
    void (MainMenuUI::*press)();
    const std::string flag;
    bool againstAI;
  };
  const Case cases[] = {{&MainMenuUI::BotMatchBtn_OnClick, Prefs::k_playOffline, true},
                        {&MainMenuUI::PassNPlayBtn_OnClick, Prefs::k_playSpecial, false}};
  for (const Case& c : cases) {
    Open(true);
    // Starts from the opposite value, so the last check passes only if the press or the match it
    // leads to sets the mode.
    PoolManager_Local::isAgainstAI = !c.againstAI;
    std::invoke(c.press, *menu);
    EXPECT_TRUE(Prefs::GetFlag(c.flag));
    EXPECT_TRUE(Shown(menu->LoadingPanel));
    // Brackets a wait of about five seconds: no fade after 4.9 s, a fade by 5.1 s.
    world().StepSeconds(4.9f);
    EXPECT_FALSE(navtest::Fading());
    world().StepSeconds(0.2f);
    EXPECT_TRUE(navtest::Fading());
    ASSERT_TRUE(navtest::ArriveAt(world(), "Game_Local", 120));
    EXPECT_EQ(PoolManager_Local::isAgainstAI, c.againstAI);
  }
}

// The main menu's online option needs no coins and sets no stake.
TEST_F(MainMenuUITest, TheOnlineOptionStartsAnOnlineMatchWithoutAStake) {
  Open(true);
  PlayerInfo::Instance()->SetCoinBalance(0.0f);
  menu->OnlineMatchBtn_OnClick();
  ASSERT_TRUE(navtest::ArriveAt(world(), "Game_Net", 120));
  EXPECT_TRUE(PoolManager_Net::isOnline);
  for (int stake : {200, 500, 700, 900, 1100})
    EXPECT_FALSE(Prefs::GetFlag(Prefs::StakeKey(stake))) << stake;
}

TEST_F(MainMenuUITest, TheOtherButtonsLeadToTheirScreens) {
  struct Case {
    void (MainMenuUI::*press)();
    const char* scene;
  };
  const Case cases[] = {{&MainMenuUI::ProfileBtn_OnClick, "EditProfile"},
                        {&MainMenuUI::ShopBtn_OnClick, "Shop"},
                        {&MainMenuUI::LanMatchBtn_OnClick, "Lobby_LAN"}};
  for (const Case& c : cases) {
    // The previous press left the menu's scene, so each case needs a new world and a new menu
    // pointer.
    Open(true);
    PlayerInfo::Instance()->SetCoinBalance(0.0f);  // the main menu's LAN option checks nothing
    std::invoke(c.press, *menu);
    EXPECT_TRUE(navtest::ArriveAt(world(), c.scene, 120)) << c.scene;
  }
}

// Touches reach the options through the scroll view: a tap on a card presses it.
TEST_F(MainMenuUITest, ATapOnAnOptionCardPressesIt) {
  Open(true);
  ASSERT_TRUE(navtest::TapOn(world(), "PassNPlayOption"));
  // The same flag and panel that PassNPlayBtn_OnClick gives when called directly, which shows that
  // the tap reached it.
  EXPECT_TRUE(Prefs::GetFlag(Prefs::k_playSpecial));
  EXPECT_TRUE(Shown(menu->LoadingPanel));
}

}  // namespace
