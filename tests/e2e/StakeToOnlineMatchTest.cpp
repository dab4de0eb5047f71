// The hub's stake buttons, pressed as a player presses them, with the balance of 500 the hub
// sets: 200 and 500 open the networked match screen as an online match that asks the relay for a
// match, 700 shows the stakes panel and stays; the pre-game screen shows the coin icon of every
// stake chosen so far.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../screens/NavigationTestKit.h"
#include "match/PoolManager.h"
#include "network/PreGameUI.h"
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

}  // namespace
