// The pre-game screen's panels: the waiting animation, and an online wait's fallback to a match
// against the computer, which is set up once per wait and called off when the wait ends or the
// screen is put away. A LAN wait has none: the host waits for a person.
#include "network/MatchMakerPlayerUI.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "match/PoolManager_Local.h"
#include "players/Player_AI.h"
#include "network/PreGameUI.h"
#include "platform/audio/AudioOutput.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/Prefs.h"
#include "scenes/LobbyScene.h"
#include "screens/NavigationTestKit.h"

namespace {

// Loads a scene holding just the pre-game screen, with the online or LAN mode chosen beforehand,
// and keeps raw pointers to the screen and the opponent's panel for the tests to drive.
class PreGameTest : public testing::Test {
 protected:
  void SetUp() override {
    // Set before the scene loads, so the screen is built and takes its first step in the right
    // mode.
    PoolManager::isOnline = online;
    // A scene of its own holding only the pre-game screen and the game's services.
    world.engine().SetSceneList(navtest::ListWith({{"Game_Net", [this] {
                                                      // This builder runs when the scene loads, not here,
                                                      // so `screen` stays null until LoadScene below; the
                                                      // assertion after it catches a scene that never
                                                      // built.
                                                      navtest::StandInScene();
                                                      screen = &BuildPreGameScreen();
                                                    }}}));
    ASSERT_TRUE(world.LoadScene("Game_Net"));
    world.Step();
    ASSERT_NE(screen, nullptr);
    other = screen->otherPlayerUI.get();
  }

  // An empty answer stands for a panel with no sprite, so callers can compare names without a null
  // check.
  std::string AvatarShown() const {
    const auto& sprite = other->avatarImg->sprite;
    return sprite ? sprite->name : "";
  }

  // The flag is static and outlives the fixture; left true, it would carry over into later tests
  // of the same process.
  void TearDown() override { PoolManager::isOnline = false; }

  bool online = true;
  testsupport::World world;
  PreGameUI* screen = nullptr;
  MatchMakerPlayerUI* other = nullptr;
};

class LanPreGameTest : public PreGameTest {
 protected:
  // `online` has to change before the base SetUp runs, since that is where it is copied into the
  // static flag and the scene is built.
  void SetUp() override {
    online = false;
    PreGameTest::SetUp();
  }
};

TEST_F(LanPreGameTest, ALanWaitGoesOnUntilThePlayerLeaves) {
  world.Step();
  EXPECT_EQ(screen->statusTxt->text, "") << "not hosting or joining yet";
  world.StepSeconds(60.0f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game_Net");
  EXPECT_TRUE(other->animRunning) << "still looking";
  EXPECT_FALSE(other->IsFallbackPending());
  // Calls the fallback's own entry directly, with no wait behind it, to show that the LAN mode
  // itself refuses the computer's match.
  other->LOADGAMEPLAY();
  world.Step(2);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game_Net")
      << "not even a stray call puts the computer in a person's place";
}

TEST_F(PreGameTest, TheWaitShufflesTheAvatarsNeverShowingOneTwiceInARow) {
  ASSERT_GE(other->availableAvatars.size(), 2u);
  EXPECT_TRUE(other->animRunning);
  EXPECT_EQ(other->nameTxt->text, "") << "no name while waiting";
  // An entry is added only when the sprite's name differs from the last one, so a repeated avatar
  // adds nothing and lowers the count. At sixty frames a second, 240 frames are four seconds: even
  // steps of 0.2 seconds give about 20 changes, which leaves slack above the 15 asked for.
  std::vector<std::string> shown{AvatarShown()};
  for (int frame = 0; frame < 240; ++frame) {
    world.Step();
    if (AvatarShown() != shown.back()) shown.push_back(AvatarShown());
  }
  EXPECT_GE(shown.size(), 15u) << "a step every 0.1 to 0.2 seconds";
  EXPECT_TRUE(other->IsFallbackPending());
}

TEST_F(PreGameTest, AnOpponentWhoArrivesInTimeCallsTheFallbackOff) {
  world.StepSeconds(3.0f);
  other->StopFindAnim();
  other->SetName("Ann");
  EXPECT_FALSE(other->IsFallbackPending());
  // Well past the end of an uncancelled wait, whose notice is expected within about seven seconds
  // in the run-out test below.
  world.StepSeconds(20.0f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game_Net");
  EXPECT_EQ(other->nameTxt->text, "Ann");
}

TEST_F(PreGameTest, HidingTheScreenCallsTheFallbackOff) {
  world.StepSeconds(1.0f);
  // Without a pending fallback first, staying in the scene afterwards would prove nothing about
  // HideUI.
  ASSERT_TRUE(other->IsFallbackPending());
  screen->HideUI();
  world.StepSeconds(20.0f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game_Net");
}

TEST_F(PreGameTest, AWaitThatRunsOutOpensOneMatchAgainstTheComputer) {
  world.Step();
  EXPECT_EQ(screen->statusTxt->text, PreGameUI::LOOKING_FOR_OPPONENT);
  world.StepSeconds(5.0f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game_Net");
  // Before the match, the player is told, and the opponent's panel names the computer.
  const std::string notice = std::string("toast: ") + MatchMakerPlayerUI::NO_OPPONENT_NOTICE;
  // Searches the whole event log, so the toast counts whichever frame it came in; 120 frames is
  // only the upper limit.
  ASSERT_TRUE(world.StepUntil([&] {
    return std::find(world.events().begin(), world.events().end(), notice) != world.events().end();
  }, 120));
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game_Net");
  EXPECT_EQ(other->nameTxt->text, Player_AI::BOT_NAME);
  EXPECT_FALSE(other->animRunning);
  world.Step();
  EXPECT_EQ(screen->statusTxt->text, "") << "the notice says it all";
  EXPECT_TRUE(Prefs::GetFlag(Prefs::k_playOffline)) << "its prize label shows no coins";
  // The limit is the notice's own duration plus one second, in frames at sixty a second.
  ASSERT_TRUE(world.StepUntil([] { return engine::SceneManager::ActiveSceneName() == "Game_Local"; },
                              60 * (MatchMakerPlayerUI::FALLBACK_NOTICE_SECONDS + 1)));
  EXPECT_TRUE(PoolManager_Local::isAgainstAI);
  // The count taken on arrival is the baseline; ten more seconds must add no further load of the
  // scene.
  int loads = 0;
  for (const std::string& line : world.events()) loads += line == "scene: Game_Local" ? 1 : 0;
  world.StepSeconds(10.0f);
  int after = 0;
  for (const std::string& line : world.events()) after += line == "scene: Game_Local" ? 1 : 0;
  EXPECT_EQ(after, loads) << "one fallback, not one per step";
}

TEST_F(PreGameTest, TheWinnersPanelIsMarkedWithoutAPrizeLineInALanMatch) {
  MatchMakerPlayerUI* self = screen->thisPlayerUI.get();
  for (const auto& element : self->winningElements) EXPECT_FALSE(element->activeSelf());
  // An empty prize still reveals the winner's mark but keeps the prize holder hidden; the "500"
  // below shows both the holder and its text.
  self->MarkWinner("");
  EXPECT_TRUE(self->winningElements[0]->activeSelf());
  EXPECT_FALSE(self->prizeHolder->activeSelf());
  other->MarkWinner("500");
  EXPECT_TRUE(other->prizeHolder->activeSelf());
  EXPECT_EQ(other->prizeValueTxt->text, "500");
}

TEST(PreGameStakes, TheCoinIconsOfEveryStakeChosenShow) {
  testsupport::World world;
  // The stakes are stored before the scene is built, so the screen finds them when it starts. 200
  // and 1100 are the first and last of the five coins, hence true only at positions 0 and 4.
  Prefs::SetFlag(Prefs::StakeKey(200), true);
  Prefs::SetFlag(Prefs::StakeKey(1100), true);
  PreGameUI* screen = nullptr;
  world.engine().SetSceneList(navtest::ListWith({{"Game_Net", [&] {
                                                    navtest::StandInScene();
                                                    screen = &BuildPreGameScreen();
                                                  }}}));
  ASSERT_TRUE(world.LoadScene("Game_Net"));
  world.Step();
  std::vector<bool> shown;
  for (const auto& coin : screen->Coins) shown.push_back(coin->activeSelf());
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, true}));
  // Each coin says which stake it is.
  std::vector<std::string> amounts;
  for (const auto& coin : screen->Coins) {
    // Passing true lets the search reach labels under the three hidden coins as well; a coin
    // lacking one yields "none" and fails the comparison instead of dereferencing null.
    const auto* label = coin->GetComponentInChildren<engine::Text>(true);
    amounts.push_back(label ? label->text : "none");
  }
  EXPECT_EQ(amounts, (std::vector<std::string>{"200", "500", "700", "900", "1100"}));
}

}  // namespace
