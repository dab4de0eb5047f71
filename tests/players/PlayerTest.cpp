/*
 * Runs a local match and checks what each player shows on screen: panel and name, ball pictures,
 * ball group, turn light and timer, and the cue's picture and strength. The fixture builds the
 * match and steps it until ready before each test, so test bodies can take both players as
 * present. Some tests call the player directly, while those about turns step the world and then
 * read the images. The shot timer has its own test, which sets the time per move before it waits
 * for the first turn.
 */
#include "match/MatchWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/render/SpriteRenderer.h"
#include "profile/PlayerInfo.h"
#include "screens/GameUI.h"
#include "screens/PlayerUI.h"
#include "screens/Timer.h"

namespace matchtest {
namespace {

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    match = &m.Build();
    // A fatal failure here makes GoogleTest skip the test body, so First and Second are not called
    // on a match that did not become ready.
    ASSERT_TRUE(m.StepUntilReady());
  }
  Player& First() { return Player::Of(*match->Players()[0]); }
  Player& Second() { return Player::Of(*match->Players()[1]); }

  MatchWorld m;
  PoolManager_Local* match = nullptr;
};

TEST_F(PlayerTest, PassAndPlayPlayersTakeTheirPanelsByIdWithTheirNames) {
  EXPECT_EQ(First().playerId(), "1");
  EXPECT_EQ(First().playerName(), "PLAYER 1");
  EXPECT_EQ(First().ui(), DisplayOf(*match).player1UI.get());
  EXPECT_EQ(Second().playerName(), "PLAYER 2");
  EXPECT_EQ(Second().ui(), DisplayOf(*match).player2UI.get());
  EXPECT_EQ(PanelOf(Second()).nameTxt->text, "PLAYER 2");
  EXPECT_EQ(match->GetOtherPlayer(First()), &Second());
  EXPECT_EQ(match->GetOtherPlayer(Second()), &First());
}

TEST_F(PlayerTest, ANameChangeShowsTheShortenedNameButKeepsTheFullOne) {
  First().HandleNameChange("Maximilian Alexander Smith");
  EXPECT_EQ(First().playerName(), "Maximilian Alexander Smith");
  // The 26 characters come down to 20 on the panel. The cut falls at the end of a word, so this
  // name does not tell a cut by length from one by words.
  EXPECT_EQ(PanelOf(First()).nameTxt->text, "Maximilian Alexander");
  EXPECT_NE(First().syncVarDirtyBits() & Player::PLAYER_NAME_DIRTY_BIT, 0u);
}

TEST_F(PlayerTest, BallPicturesShowTheLowestNumbersThenEmptySlots) {
  PlayerUI& panel = PanelOf(First());
  GameUI& ui = DisplayOf(*match);
  const std::size_t slots = panel.ballImages.size();
  ASSERT_EQ(slots, 7u);

  // Nine unsorted balls for seven slots: sorted they run 1, 3, 9, then 10 to 15, so 14 and 15 find
  // no slot.
  First().UpdateBallImages({15, 3, 9, 1, 12, 10, 11, 14, 13});
  const int lowest[] = {1, 3, 9, 10, 11, 12, 13};
  for (std::size_t j = 0; j < slots; ++j)
    EXPECT_EQ(panel.ballImages[j]->sprite, ui.GetBallSprite(lowest[j])) << j;

  First().UpdateBallImages({8});
  EXPECT_EQ(panel.ballImages[0]->sprite, ui.GetBallSprite(8));
  // Slot 0 still holds the eight from the call before, so an empty list has to overwrite slots and
  // not just skip them.
  First().UpdateBallImages({});
  for (std::size_t j = 0; j < slots; ++j)
    EXPECT_EQ(panel.ballImages[j]->sprite, ui.GetEmptyBallSprite()) << j;
}

TEST_F(PlayerTest, AssignBallsTakesOnlyAGroupOrTheEight) {
  First().AssignBalls(BallType::CUE);
  First().AssignBalls(BallType::UNKNOWN);
  EXPECT_EQ(First().AssignedBalls(), BallType::UNKNOWN);
  First().AssignBalls(BallType::STRIPED);
  EXPECT_EQ(First().AssignedBalls(), BallType::STRIPED);
  First().AssignBalls(BallType::EIGHT);
  EXPECT_EQ(First().AssignedBalls(), BallType::EIGHT);
  EXPECT_NE(First().syncVarDirtyBits() & Player::BALL_TYPE_DIRTY_BIT, 0u);
}

TEST_F(PlayerTest, TheTurnLightsThePlayersPanelAndEmptiesTheOthersTimer) {
  ASSERT_TRUE(m.world->StepUntil([&] { return match->TurnCount() == 1; }, 120));
  m.world->StepSeconds(1.0f);
  EXPECT_FALSE(PanelOf(First()).IsDimmed());
  EXPECT_TRUE(PanelOf(Second()).IsDimmed());
  engine::Image& running = *PanelOf(First()).timer->TimerImage();
  const float total = First().CueController()->MaxTimePerMove();
  // Fill is the share of time left: with a 10 second move it would read 0.9, and the tolerance of
  // 0.02 seconds would allow 0.002 either way.
  EXPECT_NEAR(running.fillAmount, 1.0f - 1.0f / total, 0.02f / total);  // a second of the time gone
  EXPECT_EQ(PanelOf(Second()).timer->TimerImage()->fillAmount, 0.0f);

  m.Current().EndTurn(false);  // a foul: the other player's turn now
  m.world->Step(2);
  EXPECT_TRUE(PanelOf(First()).IsDimmed());
  EXPECT_FALSE(PanelOf(Second()).IsDimmed());
  EXPECT_EQ(running.fillAmount, 0.0f);
}

TEST_F(PlayerTest, WithNoCueSelectedTheCueShowsAndPlaysAsTheFreeCue) {
  PlayerInfo& profile = *PlayerInfo::Instance();
  ASSERT_EQ(profile.SelectedCue(), "") << "a profile that never went through the first launch";
  const auto free = std::find_if(profile.cues.begin(), profile.cues.end(),
                                 [](const CueStats& c) { return c.price == 0.0f; });
  ASSERT_NE(free, profile.cues.end());

  for (Player* player : {&First(), &Second()}) {
    CueController& cue = *player->CueController();
    // Pictures are compared by address, so the checks below need a cue to get the same sprite
    // object each time its picture is set.
    const engine::Sprite* shown = cue.cueSpriteRenderer->sprite.get();
    EXPECT_NE(shown, nullptr) << player->playerName() << "'s cue has a picture";
    EXPECT_EQ(cue.MaxStrength(), free->maxStrength);

    // Switching to another cue first means the next check cannot pass merely because SetStats left
    // the picture alone.
    cue.SetStats("cue_oak");
    EXPECT_NE(cue.cueSpriteRenderer->sprite.get(), shown) << "another cue looks different";
    cue.SetStats(free->cueId);
    EXPECT_EQ(cue.cueSpriteRenderer->sprite.get(), shown) << "it was the free cue's picture";
    cue.SetStats("cue_no_longer_sold");
    EXPECT_EQ(cue.cueSpriteRenderer->sprite.get(), shown)
        << "a cue the catalogue does not know is the free one";
    EXPECT_EQ(cue.MaxStrength(), free->maxStrength);
  }
}

}  // namespace
}  // namespace matchtest

namespace matchtest {
namespace {

TEST(ShotTimerTest, ColoursRunFromWhiteToGreenYellowAndRedWithTheTickAtTheEnd) {
  MatchWorld m;
  PoolManager_Local& match = m.Build();
  ASSERT_TRUE(m.StepUntilReady());
  m.SetTimePerMove(10.0f);
  ASSERT_TRUE(m.world->StepUntil([&] { return match.TurnCount() == 1; }, 120));
  Timer& timer = *PanelOf(m.Current()).timer;
  engine::Image& image = *timer.TimerImage();

  const struct {
    float at;  // seconds into the turn
    engine::Color color;
    bool ticking;
  } marks[] = {
      {0.2f, engine::Color::White(), false},
      {2.0f, timer.normalColor, false},  // 80 % left
      {7.5f, timer.mediumColor, false},  // 25 % left
      {9.2f, timer.lowColor, true},      // 8 % left
  };
  float elapsed = 0.0f;
  for (const auto& mark : marks) {
    // Steps only the time since the last mark: 0.2, 1.8, 5.5 and 1.7 seconds. The marks must stay
    // in rising order, or the step would be negative.
    m.world->StepSeconds(mark.at - elapsed);
    elapsed = mark.at;
    EXPECT_EQ(image.color, mark.color) << mark.at;
    EXPECT_EQ(timer.IsPlayingSound(), mark.ticking) << mark.at;
  }
  ASSERT_TRUE(m.StepToNextTurn(60));
  EXPECT_FALSE(timer.IsPlayingSound()) << "the tick stops with the turn";
}

}  // namespace
}  // namespace matchtest
