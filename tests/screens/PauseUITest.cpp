/*
 * Drives the pause screen of a match display in a headless world, by taps and the Escape key, and
 * checks what each way in and out does to game time, the advert queries, the sounds and the scene.
 * The fixture builds the display around a pool manager that sets the global time scale to 0 or 1
 * and counts the calls. Most tests pause first, then leave by a button or a key and compare the
 * counts. Checks made straight after a press cover what happens at once; those made after stepping
 * cover animations and scene loads.
 */
#include "screens/PauseUI.h"

#include "platform/ads/Advertising.h"
#include "platform/ads/DesktopAdNetwork.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClips.h"
#include "platform/input/Input.h"
#include "profile/Prefs.h"
#include "screens/AudioManager.h"
#include "scenes/DisplayBuilders.h"
#include "screens/GameUI.h"
#include "screens/NetworkSession.h"
#include "screens/PoolSceneManager.h"
#include "screens/PopupManager.h"
#include "ScreensFixture.h"

namespace {

using screenstest::Child;
using screenstest::PausingPoolManager;
using screenstest::ScreensTest;

class PauseUITest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    auto primary = std::make_unique<engine::DesktopAdNetwork>("primary");
    // The raw pointer is taken before the move, since the unique_ptr is null once Install has it.
    // The tests read the query count through it.
    primaryNetwork = primary.get();
    engine::Advertising::Install(std::move(primary), nullptr);
    // The one scene has an empty builder, which gives Quit a place to land. The display itself is
    // built outside any scene, so the active scene name is empty until then.
    world.engine().SetSceneList({{"MainMenu", [] {}}});
    world.Build([&] {
      pool.Reset(&engine::CreateObject("PoolManager").AddComponent<PausingPoolManager>());
      // PauseGame and UnpauseGame increment through this pointer without a check, so it has to be
      // set before anything can pause.
      pool->calls = &calls;
      gameUI.Reset(&screens::BuildMatchDisplay(pool.get()));
    });
    world.Step();
    pause = gameUI->pauseUI.get();
    ASSERT_NE(pause, nullptr);
  }

  engine::SceneObject& Display() { return gameUI->sceneObject(); }
  engine::SceneObject& PanelButton(const char* name) {
    return *Child(pause->sceneObject(), std::string("Holder/Panel/") + name);
  }
  float PanelY() {
    return Child(pause->sceneObject(), "Holder/Panel")
        ->GetComponent<engine::RectTransform>()
        ->anchoredPosition.y;
  }
  float Alpha() { return pause->holder->GetComponent<engine::CanvasGroup>()->alpha; }

  // Half a second covers the show animation, which has to run on real time because game time
  // stands still by then.
  void PressPause() {
    TapOn(*Child(Display(), "PauseBtn"));
    StepSeconds(0.5f);
  }

  // Held by the fixture and not by the pool, so the counts can still be read after Quit has
  // destroyed the match.
  screenstest::PauseCalls calls;
  engine::Ref<PausingPoolManager> pool;
  engine::Ref<GameUI> gameUI;
  PauseUI* pause = nullptr;
  engine::DesktopAdNetwork* primaryNetwork = nullptr;
};

TEST_F(PauseUITest, HiddenWhenTheMatchStarts) {
  EXPECT_FALSE(pause->holder->activeSelf());
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(PauseUITest, ThePauseButtonStopsGameTimeAndTheScreenStillAnimatesIn) {
  // Queries may already have been made before the pause, so only a rise above this count is
  // checked.
  const int asked = primaryNetwork->readyQueries();
  PressPause();
  EXPECT_EQ(calls.pauses, 1);
  EXPECT_TRUE(pool->IsGamePaused());
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  EXPECT_TRUE(pause->holder->activeSelf());
  // The show animation ran to its end on real time.
  EXPECT_FLOAT_EQ(PanelY(), 0.0f);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_GT(primaryNetwork->readyQueries(), asked) << "the interstitial step was made";
}

struct LeaveCase {
  const char* name;
  const char* button;
  // Whether this way out queries the advert network: Close does, Resume does not.
  bool asksForAnAdvert;
};

class PauseLeaveTest : public PauseUITest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(PauseLeaveTest, ResumeAndCloseRestartGameTimeAndTheScreenAnimatesOut) {
  PressPause();
  // Read after pausing, because the pause makes a query of its own. A count taken earlier would
  // rise in the Resume case too.
  const int asked = primaryNetwork->readyQueries();
  TapOn(PanelButton(GetParam().button));
  EXPECT_EQ(calls.unpauses, 1);
  EXPECT_FALSE(pool->IsGamePaused());
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_EQ(primaryNetwork->readyQueries() > asked, GetParam().asksForAnAdvert);
  // The pause ends with the tap, but the holder stays active until the hide animation is over.
  StepSeconds(0.5f);
  EXPECT_FALSE(pause->holder->activeSelf());
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "") << "the match goes on";

  // And it can be paused again.
  PressPause();
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  EXPECT_FLOAT_EQ(PanelY(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Pause, PauseLeaveTest,
                         testing::Values(LeaveCase{"Resume", "ResumeBtn", false},
                                         LeaveCase{"Close", "CloseBtn", true}),
                         [](const testing::TestParamInfo<LeaveCase>& info) {
                           return info.param.name;
                         });

TEST_F(PauseUITest, QuitLeavesForTheMainMenuWithGameTimeRunningAndTheMenuPanelsOff) {
  PressPause();
  TapOn(PanelButton("QuitBtn"));
  // The flag, the unpause and the time scale are checked before the next step, while the fixture's
  // pool still exists; the scene change is checked after it.
  EXPECT_TRUE(Prefs::GetFlag(Prefs::k_panelsOff));
  EXPECT_EQ(calls.unpauses, 1);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  world.Step();
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
  EXPECT_FALSE(pool) << "the match was abandoned with its scene";
}

// The networked game's connection manager sits above the screens; in a networked match the
// pause screen's Quit leaves the game through it before the menu loads.
class CountingSession : public engine::Component, public NetworkSession {
 public:
  void CleanAndStopHost() override { ++(*closed); }
  void ShowDisconnectPopup() override {}
  void ShowServerLostPopup() override {}
  // Points at a counter in the test body, so the count outlives this component when the scene
  // goes.
  int* closed = nullptr;
};

TEST_F(PauseUITest, QuitClosesTheNetworkConnectionOfANetworkedMatch) {
  int closed = 0;
  world.Build([&] {
    engine::CreateObject("NetworkManager").AddComponent<CountingSession>().closed = &closed;
  });
  world.Step();
  PressPause();
  EXPECT_EQ(closed, 0);
  TapOn(PanelButton("QuitBtn"));
  // Checked before the world steps, which shows the connection is closed by the tap itself and not
  // by the scene being torn down.
  EXPECT_EQ(closed, 1);
  world.Step();
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
}

TEST_F(PauseUITest, QuitGoesThroughTheSceneNavigationAndTheMenuRunsOnGameTime) {
  world.Build([] { engine::Instantiate(PoolSceneManager::Prefab()); });
  world.Step();
  PressPause();
  TapOn(PanelButton("QuitBtn"));
  // With the scene manager present the change may take many frames, so this waits up to 600
  // instead of the single step that is enough without it.
  ASSERT_TRUE(
      world.StepUntil([] { return engine::SceneManager::ActiveSceneName() == "MainMenu"; }, 600));
  // Runs on in the menu to show that nothing sets the time scale back to 0 after arrival.
  world.StepSeconds(3.0f);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_FALSE(pool);
}

TEST_F(PauseUITest, EscapeOpensThePauseScreenAsTheButtonDoesAndClosesItAsResumeDoes) {
  // The counts run on across rounds, so the second expects 2 pauses and 2 unpauses; a pause screen
  // that opened just once would fail there.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    const int asked = primaryNetwork->readyQueries();
    world.PressKey(engine::Key::Escape);
    StepSeconds(0.5f);
    EXPECT_EQ(calls.pauses, round);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_TRUE(pause->holder->activeSelf());
    EXPECT_FLOAT_EQ(PanelY(), 0.0f);
    EXPECT_GT(primaryNetwork->readyQueries(), asked)
        << "the interstitial step, as the pause button makes it";

    const int askedOnTheScreen = primaryNetwork->readyQueries();
    world.PressKey(engine::Key::Escape);
    EXPECT_EQ(calls.unpauses, round);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(primaryNetwork->readyQueries(), askedOnTheScreen) << "Resume asks for no advert";
    StepSeconds(0.5f);
    EXPECT_FALSE(pause->holder->activeSelf());
  }
}

TEST_F(PauseUITest, EscapeLeavesTheMatchRunningWhileAPopupIsUpOrTheMatchIsOver) {
  world.Build([] { engine::Instantiate(PopupManager::Prefab()); });
  world.Step();
  PopupManager::Instance()->ShowPopup(
      "Heading", "Message", "OK", "", [] {}, nullptr, nullptr);
  StepSeconds(0.5f);
  world.PressKey(engine::Key::Escape);
  StepSeconds(0.5f);
  EXPECT_EQ(calls.pauses, 0) << "the pop-up is up";
  EXPECT_FALSE(pause->holder->activeSelf());

  PopupManager::Instance()->HidePopup();
  StepSeconds(0.5f);
  // The reference has to be empty before the next Escape, or that press could still be held back
  // by the pop-up.
  ASSERT_FALSE(PopupManager::Instance()->popup) << "the pop-up has gone";
  world.PressKey(engine::Key::Escape);
  StepSeconds(0.5f);
  EXPECT_EQ(calls.pauses, 1) << "with the pop-up gone, Escape pauses again";
  world.PressKey(engine::Key::Escape);
  StepSeconds(0.5f);
  EXPECT_EQ(calls.unpauses, 1);

  pool->SetIsGameConcluded(true);
  world.PressKey(engine::Key::Escape);
  StepSeconds(0.5f);
  // Still 1 from the pause made after the pop-up closed, so this last Escape added none.
  EXPECT_EQ(calls.pauses, 1) << "the match is over";
  EXPECT_FALSE(pause->holder->activeSelf());
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(PauseUITest, TheButtonsPlayTheClickAndThePanelItsSwoosh) {
  world.Build([] { engine::Instantiate(AudioManager::Prefab()); });
  world.Step();
  // Cleared after the setup steps, so the first entry is the pause button's click.
  engine::AudioOutput::ClearLog();
  PressPause();
  std::vector<std::string> clips;
  for (const auto& played : engine::AudioOutput::Log()) clips.push_back(played.clip);
  // Guards the two index reads below; further sounds may follow them.
  ASSERT_GE(clips.size(), 2u);
  EXPECT_EQ(clips[0], engine::AudioClips::ButtonClick()->name);
  EXPECT_EQ(clips[1], engine::AudioClips::Swoosh()->name);
}

}  // namespace
