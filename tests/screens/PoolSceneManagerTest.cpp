/*
 * Checks the service that moves the player between screens. A normal change covers the screen,
 * loads the scene, uncovers it and then runs an optional callback, with game time stopped until
 * the end; a load by position skips the cover, and an unavailable scene is refused at once. The
 * tests start a change, step frames until the fader is off and the wanted scene is active, then
 * look at the time scale, the match mode flags or what a recording scene builder saw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "NavigationTestKit.h"
#include "match/PoolManager_Local.h"
#include "network/PoolManager_Net.h"
#include "platform/core/Time.h"
#include "platform/ui/Animator.h"
#include "profile/Prefs.h"
#include "screens/PauseUI.h"

namespace {

using testsupport::World;

// A world on the build's scene list with stand-ins, its services made by the main menu's loader.
class PoolSceneManagerTest : public ::testing::Test {
 protected:
  // The scene list must be in place before MainMenu is loaded, since the load looks the scene up
  // there, and the service exists only after that menu's loader has run.
  void SetUp() override {
    world.engine().SetSceneList(navtest::ListWithStandIns());
    ASSERT_TRUE(world.LoadScene("MainMenu"));
    world.Step();
    navigation = PoolSceneManager::Instance();
    ASSERT_NE(navigation, nullptr);
  }

  World world;
  PoolSceneManager* navigation = nullptr;
};

TEST_F(PoolSceneManagerTest, ASceneChangeFadesOutAndInWithGameTimeStopped) {
  navigation->LoadScene("EditProfile", nullptr);
  EXPECT_TRUE(navtest::Fading());
  EXPECT_EQ(engine::Time::timeScale, 0.0f);

  // Covered first, then loaded, then uncovered: the old screen is never seen to vanish.
  const float fade = navigation->anim->GetClipLength(navigation->fadeInClip);
  // With a clip of zero length the half-way check below would prove nothing.
  ASSERT_GT(fade, 0.0f);
  // Half-way through the cover the old scene must still be active, because the load waits until
  // the screen is fully covered.
  world.StepSeconds(fade * 0.5f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  ASSERT_TRUE(world.StepUntil(
      [] { return engine::SceneManager::ActiveSceneName() == "EditProfile"; }, 120));
  EXPECT_TRUE(navtest::Fading());
  EXPECT_EQ(engine::Time::timeScale, 0.0f);

  ASSERT_TRUE(navtest::ArriveAt(world, "EditProfile", 120));
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_EQ(PoolSceneManager::Instance(), navigation);  // the service survived the load
}

// The fades run on real time: a paused game (time scale 0) still changes screen.
TEST_F(PoolSceneManagerTest, EveryNavigationEndsAPause) {
  // If the fade followed game time it would never advance from here, and the wait below would run
  // out of its 120 frames.
  engine::Time::timeScale = 0.0f;
  navigation->GoToEditProfile();
  ASSERT_TRUE(navtest::ArriveAt(world, "EditProfile", 120));
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(PoolSceneManagerTest, EachNamedDestinationLoadsItsScene) {
  struct Case {
    bool (PoolSceneManager::*go)();
    const char* scene;
  };
  const Case cases[] = {
      {&PoolSceneManager::GoToEditProfile, "EditProfile"},
      {&PoolSceneManager::GoToMainMenu, "MainMenu"},
      {&PoolSceneManager::GoToShop, "Shop"},
      {&PoolSceneManager::GoToLanLobby, "Lobby_LAN"},
      {&PoolSceneManager::StartBotMatch, "Game_Local"},
      {&PoolSceneManager::StartPassNPlayMatch, "Game_Local"},
      {&PoolSceneManager::StartOnlineMatch, "Game_Net"},
  };
  // The cases run as a chain, each starting where the last one ended. Pass-and-play starts from
  // Game_Local and goes to Game_Local, so its arrival check has meaning only because the fader is
  // already up when the call returns.
  for (const Case& c : cases) {
    EXPECT_TRUE(std::invoke(c.go, *navigation)) << c.scene;
    EXPECT_TRUE(navtest::ArriveAt(world, c.scene, 120)) << c.scene;
  }
}

TEST_F(PoolSceneManagerTest, TheMatchModesAreSetBeforeTheMatchSceneLoads) {
  // The scene builders below push the flag's value at the moment the scene is built, so a mode set
  // too late would be recorded wrongly.
  std::vector<bool> againstAI, online;
  world.engine().SetSceneList(navtest::ListWith({
      {"Game_Local", [&] { againstAI.push_back(PoolManager_Local::isAgainstAI); }},
      {"Game_Net", [&] { online.push_back(PoolManager_Net::isOnline); }},
      {"Lobby_LAN", navtest::StandInScene},
  }));
  navigation->StartPassNPlayMatch();
  ASSERT_TRUE(navtest::ArriveAt(world, "Game_Local", 120));
  navigation->StartBotMatch();
  ASSERT_TRUE(navtest::ArriveAt(world, "Game_Local", 120));
  navigation->StartOnlineMatch();
  ASSERT_TRUE(navtest::ArriveAt(world, "Game_Net", 120));
  navigation->StartLanMatch(nullptr);
  ASSERT_TRUE(navtest::ArriveAt(world, "Game_Net", 120));
  // Set by hand, as the LAN match has just left it false; the last check can then pass only if
  // going to the lobby clears it.
  PoolManager_Net::isOnline = true;
  navigation->GoToLanLobby();
  ASSERT_TRUE(navtest::ArriveAt(world, "Lobby_LAN", 120));

  // Pass-and-play ran first and the bot match second, which gives false then true. The online
  // match came before the LAN match, which gives true then false.
  EXPECT_EQ(againstAI, (std::vector<bool>{false, true}));
  EXPECT_EQ(online, (std::vector<bool>{true, false}));
  EXPECT_FALSE(PoolManager_Net::isOnline);
}

// Re-match reloads the scene that is up; the mode flag is left alone, so the mode carries over.
TEST_F(PoolSceneManagerTest, ARematchKeepsTheMode) {
  for (bool againstAI : {false, true}) {
    std::vector<bool> seen;
    // Each round installs a list bound to its own vector before it starts a match, so no builder
    // writes to the vector of the round before.
    world.engine().SetSceneList(navtest::ListWith(
        {{"Game_Local", [&] { seen.push_back(PoolManager_Local::isAgainstAI); }}}));
    if (againstAI)
      navigation->StartBotMatch();
    else
      navigation->StartPassNPlayMatch();
    ASSERT_TRUE(navtest::ArriveAt(world, "Game_Local", 120));
    navigation->RestartScene();
    // The scene's name is the same before and after a re-match, so the wait counts builds: one for
    // the start and one for the reload.
    ASSERT_TRUE(world.StepUntil([&] { return seen.size() == 2 && !navtest::Fading(); }, 120));
    EXPECT_EQ(seen, (std::vector<bool>{againstAI, againstAI}));
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game_Local");
  }
}

// The match maker is started only once the new scene is fully uncovered and game time runs.
TEST_F(PoolSceneManagerTest, TheOnlineMatchCallbackRunsOnlyAfterTheFadeOut) {
  struct Call {
    std::string scene;
    bool covered;
    float timeScale;
  };
  std::vector<Call> calls;
  world.Build([&] {
    engine::SceneObject& finder = engine::CreateObject("GameFinder");
    // The finder has to outlive the load of Game_Net, or nothing would be there to receive the
    // message.
    finder.MarkPersistent();
    engine::Component& c = finder.AddComponent<engine::Component>();
    // Takes the scene, the cover and the time scale at the moment of the call, since all three may
    // change in later frames.
    c.RegisterMessage("StartMatchMaking", [&] {
      calls.push_back(
          {engine::SceneManager::ActiveSceneName(), navtest::Fading(), engine::Time::timeScale});
    });
  });
  navigation->StartOnlineMatch();
  int framesInNewScene = 0;
  while (calls.empty() && framesInNewScene < 120) {
    world.Step();
    // Counts only frames that end in the new scene with the callback still to come; the time spent
    // covering the old screen is left out.
    if (engine::SceneManager::ActiveSceneName() == "Game_Net" && calls.empty()) ++framesInNewScene;
  }
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].scene, "Game_Net");
  EXPECT_FALSE(calls[0].covered);
  EXPECT_EQ(calls[0].timeScale, 1.0f);
  // The new scene had the whole fade-out before the call.
  const float fadeOut = navigation->anim->GetClipLength(navigation->fadeOutClip);
  // Frames times step length gives the time the new scene had before the call. With a clip of 0.5
  // s and a step of 0.02 s, for example, at least 25 frames are needed; the small allowance
  // absorbs float rounding.
  EXPECT_GE(static_cast<float>(framesInNewScene) * world.backend().frameStep(), fadeOut - 1e-4f);
}

TEST_F(PoolSceneManagerTest, ACallbackRunsOnceAfterItsOwnSceneChange) {
  int calls = 0;
  std::string sceneAtCall;
  navigation->LoadScene("EditProfile", [&] {
    ++calls;
    sceneAtCall = engine::SceneManager::ActiveSceneName();
  });
  ASSERT_TRUE(navtest::ArriveAt(world, "EditProfile", 120));
  // Ten further frames give a callback that was not cleared the chance to run a second time.
  world.Step(10);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(sceneAtCall, "EditProfile");
}

// A screen that is not in the build (or holds only its position) is reported, and the player
// is told so: they stay where they were, without a pointless fade, and what was to follow the
// change never runs.
TEST_F(PoolSceneManagerTest, AnUnknownSceneLeavesThePlayerWhereTheyWereAndSaysSo) {
  // A null builder keeps the entry's position in the list but leaves nothing to load, so Game_Net
  // is refused just as an unknown name is.
  world.engine().SetSceneList(navtest::ListWith({{"Lobby_LAN", nullptr}, {"Game_Net", nullptr}}));
  engine::Log::ClearRecent();
  int calls = 0;
  bool faded = false;
  // Looks at the fader before each step, so a fade that starts within the refused call itself is
  // noticed too.
  auto watch = [&](int frames) {
    for (int i = 0; i < frames; ++i, world.Step()) faded = faded || navtest::Fading();
  };
  EXPECT_FALSE(navigation->LoadScene("Nowhere", [&] { ++calls; }));
  watch(60);
  EXPECT_FALSE(navigation->StartLanMatch([&] { ++calls; }));
  watch(60);
  // Valid positions run from 0 to size - 1, so the size itself is the first one outside the list.
  EXPECT_FALSE(navigation->LoadSceneAt(static_cast<int>(scenes::SceneList().size())));
  watch(60);
  EXPECT_FALSE(faded);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_EQ(calls, 0);
  int reports = 0;
  for (const std::string& line : engine::Log::Recent())
    reports += line.find("not in the build") != std::string::npos ? 1 : 0;
  // There were three refused requests, by name, by match mode and by position, and each must leave
  // one log line and one pop-up.
  EXPECT_EQ(reports, 3);
  EXPECT_EQ(
      navtest::CountEvents(world, "popup: COMING SOON | This part of the game is not ready yet."),
      3);
}

TEST_F(PoolSceneManagerTest, OnlyScenesWithABuildCanBeLoaded) {
  world.engine().SetSceneList(scenes::SceneList());
  for (const char* scene :
       {"Launch", "MainMenu", "EditProfile", "Shop", "Lobby_LAN", "Game_Local", "Game_Net",
        "CricketMenu"}) {
    EXPECT_TRUE(PoolSceneManager::CanLoad(scene)) << scene;
    // The same scene is asked for by name and by position, and the two forms must agree.
    EXPECT_TRUE(PoolSceneManager::CanLoad(world.engine().SceneIndex(scene))) << scene;
  }
  for (const char* scene : {"Nowhere", ""}) {
    EXPECT_FALSE(PoolSceneManager::CanLoad(scene)) << scene;
  }
  EXPECT_FALSE(PoolSceneManager::CanLoad(-1));
  EXPECT_FALSE(PoolSceneManager::CanLoad(static_cast<int>(scenes::SceneList().size())));
}

// The hub's loads by position skip the fade, as before, when the scene is there.
TEST_F(PoolSceneManagerTest, ALoadByPositionIsImmediate) {
  const int editor = world.engine().SceneIndex("EditProfile");
  EXPECT_TRUE(navigation->LoadSceneAt(editor));
  EXPECT_FALSE(navtest::Fading());
  // Without a fade, one step is all the load may take.
  world.Step();
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "EditProfile");
}

// The pause screen's Quit: the match was paused (time scale 0); the menu runs at time scale 1.
TEST(PoolSceneManagerQuit, QuittingAPausedMatchResumesGameTimeInTheMenu) {
  World world;
  world.LoadScene("Launch");
  ASSERT_TRUE(navtest::ArriveAt(world, "EditProfile"));
  PoolSceneManager::Instance()->StartBotMatch();
  ASSERT_TRUE(navtest::ArriveAt(world, "Game_Local"));
  world.StepSeconds(1.0f);

  PauseUI* pause = world.Find<PauseUI>(true);
  ASSERT_NE(pause, nullptr);
  ASSERT_NE(pause->poolManager.get(), nullptr);
  // Pausing the match and showing the screen are separate calls; the first stops game time, which
  // is checked below before Quit is tried.
  pause->poolManager->PauseGame();
  pause->ShowPauseUI();
  world.Step(5);
  ASSERT_EQ(engine::Time::timeScale, 0.0f);

  pause->QuitBtn_OnClick();
  ASSERT_TRUE(navtest::ArriveAt(world, "MainMenu"));
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_TRUE(Prefs::GetFlag(Prefs::k_panelsOff));
  // A time scale of 1 alone does not show that the clock moves, so the test also measures it: half
  // a second of steps must add more than 0.4, which leaves room for frame rounding.
  const double before = engine::Time::time;
  world.StepSeconds(0.5f);
  EXPECT_GT(engine::Time::time, before + 0.4);
}

}  // namespace
