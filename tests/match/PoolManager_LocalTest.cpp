/*
 * Checks how the local match controller sets up balls and players in each mode, starts the break,
 * switches the shot controls, pauses the timer and ends the match. Each test makes a ShotWorld,
 * whose options choose the mode, autoplay and the random seed, and steps it by frames or seconds.
 * StartMatch carries it to the break; tests of the set-up itself step by hand instead. Results are
 * read from the controller, the players' panels and the world's event log.
 */
#include "match/PoolManager_Local.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "match/Table.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "players/Player_AI.h"
#include "players/Player_Local.h"
#include "scenes/PlayerTemplates.h"
#include "players/ShotWorld.h"
#include "players/Slider.h"
#include "profile/PlayerInfo.h"
#include "screens/PlayerUI.h"
#include "screens/PopupHandler.h"
#include "screens/PopupManager.h"
#include "screens/Timer.h"

namespace {

using engine::Vec3;
using shottest::ShotWorld;

// Counts the event lines that begin with the popup prefix; rfind with position 0 can match only at
// the start of a line.
int Popups(const ShotWorld& match) {
  const auto& lines = match.world->events();
  return static_cast<int>(std::count_if(
      lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("popup: ", 0) == 0; }));
}

// Goes by the object's real type, not its name or id. A null pointer gives false.
bool IsComputer(const Participant* p) { return dynamic_cast<const Player_AI*>(p) != nullptr; }

TEST(PoolManager_LocalTest, TheBallsAreMadeAndRackedBeforeThePlayersJoin) {
  ShotWorld match;
  // One frame is enough for the rack to stand and both players to have joined.
  match.world->Step();
  EXPECT_NEAR(engine::Distance(match.CueBall().transform().position(), TableBody::HeadSpot()), 0.0f,
              1e-4f);
  std::set<int> numbers;
  for (int n = 1; n <= 15; ++n) {
    numbers.insert(match.BallNumber(n).BallNumber());
    // Distance from the apex along the table. Rows are 1.8 radii apart, so the fifth row lies 4 *
    // 1.8 = 7.2 radii back, and every ball must fall between 0 and that.
    const float behindTheApex =
        match.BallNumber(n).transform().position().x - TableBody::FootSpot().x;
    EXPECT_GE(behindTheApex, -1e-4f) << n;
    EXPECT_LE(behindTheApex, 4.0f * 1.8f * shottest::R + 1e-4f) << n;
  }
  // A set drops repeats, so fifteen entries mean that no number was given to two balls.
  EXPECT_EQ(numbers.size(), 15u);
  ASSERT_EQ(match.match->Players().size(), 2u);
  EXPECT_EQ(match.match->Players()[0]->playerId(), "1");
  EXPECT_EQ(match.match->Players()[1]->playerId(), "2");
}

TEST(PoolManager_LocalTest, EachModeHasItsPlayersAndBreaker) {
  struct Case {
    bool againstComputer;
    bool autoplay;
    std::vector<bool> computer;  // players 1 and 2
  };
  const std::vector<Case> cases = {
      {false, false, {false, false}},
      {true, false, {false, true}},
      {true, true, {true, true}},
  };
  for (const Case& c : cases) {
    // Gathers who broke over all the seeds of one mode, to tell a fixed breaker from a random one.
    std::set<std::string> breakers;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
      ShotWorld match({.againstComputer = c.againstComputer, .autoplay = c.autoplay, .seed = seed});
      ASSERT_TRUE(match.StartMatch());
      const auto& players = match.match->Players();
      // The extra parentheses keep the comma inside the braces from splitting the macro's
      // arguments.
      EXPECT_EQ((std::vector<bool>{IsComputer(players[0].get()), IsComputer(players[1].get())}),
                c.computer);
      // The break is always taken with ball in hand behind the head string.
      EXPECT_TRUE(match.Current().HasBallInHand());
      EXPECT_TRUE(match.match->CurrentTurn()->IsBreak());
      EXPECT_NEAR(engine::Distance(match.CueBall().transform().position(), TableBody::HeadSpot()),
                  0.0f, 1e-4f);
      breakers.insert(match.Current().playerId());
    }
    // Pass-and-play: the first player breaks; against the computer either may.
    EXPECT_EQ(breakers.size(), c.againstComputer ? 2u : 1u)
        << "against computer " << c.againstComputer;
    if (!c.againstComputer) {
      EXPECT_EQ(*breakers.begin(), "1");
    }
  }
}

TEST(PoolManager_LocalTest, NamesFollowTheMode) {
  {
    // Each mode has its own block, so the first world is gone before the second is made.
    ShotWorld match({.againstComputer = false});
    ASSERT_TRUE(match.StartMatch());
    EXPECT_EQ(match.match->Players()[0]->playerName(), "PLAYER 1");
    EXPECT_EQ(match.match->Players()[1]->playerName(), "PLAYER 2");
  }
  {
    ShotWorld match({.againstComputer = true, .autoplay = true});
    // Set before StartMatch, since the players take their names on the way to the break.
    PlayerInfo::Instance()->SetPlayerName("Ada");
    ASSERT_TRUE(match.StartMatch());
    EXPECT_EQ(match.match->Players()[0]->playerName(), "Ada")
        << "the profile's side keeps its name";
    // Autoplay makes both sides computer players, yet only the second is called BOT.
    EXPECT_EQ(match.match->Players()[1]->playerName(), "BOT");
  }
}

TEST(PoolManager_LocalTest, AReadyReportBeforeBothPlayersHaveJoinedStartsNothing) {
  ShotWorld match;
  // Hold the players' joining: take them out before their first start.
  PoolManager_Local* controller = match.match;
  // With both prefabs empty the controller has no player to create, which leaves the joining to
  // the test. This has to happen before the first frame.
  controller->playerPrefabAI = {};
  controller->playerPrefab = {};
  match.world->Step(2);
  ASSERT_TRUE(controller->Players().empty());
  // Each player reports ready once its cue has started.
  Player_Local& first = engine::CreateObject("First").AddComponent<Player_Local>();
  // The cue prefab must be in place before the next frames run, because a player is ready only
  // once its cue has started.
  first.cuePrefab = PlayerTemplates::Cue();
  match.world->Step(2);
  ASSERT_TRUE(first.IsReady());
  // A full second is twice the delay before the break, so a start wrongly set off by one player
  // would have shown by now.
  match.world->StepSeconds(1.0f);
  EXPECT_EQ(controller->TurnCount(), 0);
  Player_Local& second = engine::CreateObject("Second").AddComponent<Player_Local>();
  second.cuePrefab = PlayerTemplates::Cue();
  match.world->Step(2);
  ASSERT_TRUE(second.IsReady());
  // Only two frames have passed since the second player was added, well inside the half-second
  // delay.
  EXPECT_EQ(controller->TurnCount(), 0) << "half a second before the break";
  match.world->StepSeconds(0.5f);
  EXPECT_EQ(controller->TurnCount(), 1);
  EXPECT_EQ(controller->CurrentPlayer(), &first) << "pass-and-play: the first to join breaks";
}

TEST(PoolManager_LocalTest, ShotControlsAreOnOnlyForTheHumansTurns) {
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    ShotWorld match({.againstComputer = true, .seed = seed});
    ASSERT_TRUE(match.StartMatch());
    // Checks both directions at once: controls on for a human breaker and off for the computer,
    // whichever the seed picks.
    EXPECT_EQ(match.gameUI->ControlsEnabled(), !IsComputer(&match.Current())) << "seed " << seed;
  }
}

TEST(PoolManager_LocalTest, PauseStopsTheShotTimerAndResumeGoesOnFromThere) {
  ShotWorld match;
  ASSERT_TRUE(match.StartMatch());
  // Lets some of the move time run first, so the ring has a partial value to hold during the
  // pause.
  match.world->StepSeconds(2.0f);
  engine::Image* ring = PanelOf(match.Current()).timer->TimerImage();
  ASSERT_NE(ring, nullptr);
  match.match->PauseGame();
  EXPECT_TRUE(match.match->IsGamePaused());
  match.world->Step();  // the ring shows the time taken up to the pause
  const float before = ring->fillAmount;
  match.world->StepSeconds(5.0f);
  // Five seconds pass in the paused match, and the ring must not move at all.
  EXPECT_FLOAT_EQ(ring->fillAmount, before);
  match.match->UnpauseGame();
  EXPECT_FALSE(match.match->IsGamePaused());
  match.world->StepSeconds(1.0f);
  // The ring empties evenly over the move time, so one second takes off 1 / MaxTimePerMove; with a
  // limit of 20 s that would be 0.05. Counting the paused five seconds as well would take off six
  // times as much.
  EXPECT_NEAR(ring->fillAmount, before - 1.0f / match.Cue().MaxTimePerMove(), 0.02f);
}

TEST(PoolManager_LocalTest, TheEndShowsOnePopupWithARematchInTheSameMode) {
  ShotWorld match({.againstComputer = true});
  ASSERT_TRUE(match.StartMatch());
  Player& winner = Player::Of(*match.match->Players()[0]);
  // The name has 26 letters; the popup keeps the first twenty, a to t, in both its title and its
  // text.
  winner.HandleNameChange("Abcdefghijklmnopqrstuvwxyz");
  match.match->ConcludeGame(&winner);
  // Naming the other player now must neither change the winner nor open a second popup.
  match.match->ConcludeGame(match.match->Players()[1].get());
  EXPECT_EQ(Popups(match), 1);
  // The popup must be the last event logged. The doubled backslashes mean that the log line holds
  // a backslash and an n, not a real line break.
  EXPECT_EQ(match.world->events().back(),
            "popup: Abcdefghijklmnopqrst wins! | Abcdefghijklmnopqrst has won this "
            "match.\\n\\nWant a re-match?");

  PopupHandler* popup = PopupManager::Instance()->popupHandler.get();
  ASSERT_NE(popup, nullptr);
  popup->positiveBtn->onClick.Invoke();
  auto loads = [&] {
    const auto& lines = match.world->events();
    return std::count(lines.begin(), lines.end(), std::string("scene: Game_Local"));
  };
  // Counted after the click, so the wait below relies on the scene loading in a later frame and
  // not within the click itself.
  const auto before = loads();
  ASSERT_TRUE(match.world->StepUntil(
      [&] {
        // The controller of the finished match can still be found until the scene is replaced, and
        // it too has two players. The load count tells the new one from it, and the null check
        // covers the time between.
        auto* fresh = match.world->Find<PoolManager_Local>();
        return loads() > before && fresh && fresh->Players().size() == 2;
      },
      600));
  auto* fresh = match.world->Find<PoolManager_Local>();
  EXPECT_TRUE(IsComputer(fresh->Players()[1].get()))
      << "a re-match against the computer is again against it";
  EXPECT_FALSE(fresh->IsGameConcluded());
}

}  // namespace
