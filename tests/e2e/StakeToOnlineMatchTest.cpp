// The hub's stake buttons, pressed as a player presses them, with the balance of 500 the hub
// sets: 200 and 500 open the networked match screen as an online match that asks the relay for a
// match, 700 shows the stakes panel and stays; the pre-game screen shows the coin icon of every
// stake chosen so far.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../screens/NavigationTestKit.h"
#include "match/PoolManager.h"
#include "match/PoolManager_Local.h"
#include "network/MatchMakerPlayerUI.h"
#include "network/PreGameUI.h"
#include "platform/ui/Text.h"
#include "players/Player_AI.h"
#include "screens/GameUI.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "profile/PlayerInfo.h"
#include "profile/Prefs.h"
#include "screens/CustomScript.h"
#include "support/TestPorts.h"
#include "support/World.h"

namespace {

using testsupport::World;

// No relay of anyone else's is asked: the match maker's address is a port where nothing listens.
struct NoRelay {
  NoRelay() {
    engine::LaunchOptions::Current().relayAddress =
        "127.0.0.1:" + std::to_string(testsupport::TestPort(SOCK_DGRAM));
  }
  ~NoRelay() { engine::LaunchOptions::Current().relayAddress.clear(); }
};

struct Hub {
  World world;
  CustomScript* hub = nullptr;
  Hub() {
    Prefs::SetFlag(Prefs::k_panelsOff, true);
    world.LoadScene("MainMenu");
    world.Step();
    hub = world.Find<CustomScript>();
  }
  bool Shown(CustomScript::Panel panel) const {
    engine::SceneObject* o = hub ? hub->CustomPanels[panel].get() : nullptr;
    return o && o->activeSelf();
  }
  // Presses a stake and waits out its check (3 s) and any scene change it starts.
  void Stake(int stake) {
    ASSERT_TRUE(navtest::TapOn(world, "Stake" + std::to_string(stake)));
    world.StepSeconds(3.2f);
    world.StepUntil([] { return !navtest::Fading(); }, 600);
  }
};

bool Logged(const std::string& fragment) {
  for (const auto& line : engine::Log::Recent())
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

TEST(StakeToOnlineMatch, WithFiveHundredCoinsTwoHundredAndFiveHundredPlayOnlineAndSevenHundredDoesNot) {
  NoRelay noRelay;
  struct Case {
    int stake;
    bool plays;
  };
  for (const Case c : {Case{200, true}, Case{500, true}, Case{700, false}}) {
    SCOPED_TRACE(c.stake);
    Hub screen;
    ASSERT_NE(screen.hub, nullptr);
    ASSERT_FLOAT_EQ(PlayerInfo::Instance()->CoinBalance(), 500.0f);
    PoolManager::isOnline = false;
    engine::Log::ClearRecent();
    screen.Stake(c.stake);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), c.plays ? "Game_Net" : "MainMenu");
    EXPECT_EQ(PoolManager::isOnline, c.plays);
    EXPECT_EQ(Logged("net: match maker at"), c.plays) << "the match finder asks the relay";
    if (!c.plays) {
      EXPECT_TRUE(screen.Shown(CustomScript::RESULT));
    }
    EXPECT_FLOAT_EQ(PlayerInfo::Instance()->CoinBalance(), 500.0f) << "a stake is not taken";
  }
}

TEST(StakeToOnlineMatch, ThePreGameScreenShowsTheCoinOfEveryStakeChosen) {
  NoRelay noRelay;
  Hub screen;
  PlayerInfo::Instance()->SetCoinBalance(2000.0f);
  screen.Stake(1100);
  ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Game_Net");
  ASSERT_TRUE(screen.world.LoadScene("MainMenu"));
  screen.world.Step();
  screen.hub = screen.world.Find<CustomScript>();
  screen.Stake(200);
  ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Game_Net");
  PreGameUI* preGame = screen.world.Find<PreGameUI>(true);
  ASSERT_NE(preGame, nullptr);
  std::vector<bool> shown;
  for (const auto& coin : preGame->Coins) shown.push_back(coin && coin->activeSelf());
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, true})) << "200 and 1100";
}

// Stake 500 with no relay to answer: the screen says the match server did not answer, names
// the computer on the opponent's panel and says the computer is played, all before the match;
// the match against the computer then shows no prize of coins it will not pay, and the balance
// stays as it was.
TEST(StakeToOnlineMatch, WithNoRelayTheComputerIsPlayedForNoPrizeAndThePlayerIsToldFirst) {
  NoRelay noRelay;
  Hub screen;
  screen.Stake(500);
  ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Game_Net");
  PreGameUI* preGame = screen.world.Find<PreGameUI>(true);
  ASSERT_NE(preGame, nullptr);
  ASSERT_TRUE(screen.world.StepUntil(
      [&] { return preGame->statusTxt->text == PreGameUI::SERVER_DID_NOT_ANSWER; }, 60 * 10))
      << "the status line says so while the wait goes on: " << preGame->statusTxt->text;
  const std::string notice = std::string("toast: ") + MatchMakerPlayerUI::NO_SERVER_NOTICE;
  const auto told = [&] {
    const auto& events = screen.world.events();
    return std::find(events.begin(), events.end(), notice) != events.end();
  };
  ASSERT_TRUE(screen.world.StepUntil(told, 60 * 10));
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game_Net") << "told before the match";
  EXPECT_EQ(preGame->otherPlayerUI->nameTxt->text, Player_AI::BOT_NAME);

  ASSERT_TRUE(navtest::ArriveAt(screen.world, "Game_Local", 60 * 10));
  EXPECT_TRUE(PoolManager_Local::isAgainstAI);
  screen.world.StepSeconds(1.0f);
  GameUI* display = screen.world.Find<GameUI>();
  ASSERT_NE(display, nullptr);
  ASSERT_NE(display->prizeTxt.get(), nullptr);
  EXPECT_EQ(display->prizeTxt->text.find("500"), std::string::npos)
      << "the prize label shows " << display->prizeTxt->text;
  EXPECT_FLOAT_EQ(PlayerInfo::Instance()->CoinBalance(), 500.0f);
}

}  // namespace
