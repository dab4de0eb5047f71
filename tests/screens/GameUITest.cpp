/*
 * Checks the match display on its own, with no match running: the prize label, ball pictures, shot
 * controls, player panels and shot timer. The base fixture takes the display from the scene's own
 * builder, and a second fixture adds the shot controls to it. Tests change state through GameUI or
 * one of its parts and read the result from the texts, colours and sprites, and for the timer from
 * the recorded draw commands and the sound log.
 */
#include "screens/GameUI.h"

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/render/Art.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "players/ShotControlsKit.h"
#include "players/Slider.h"
#include "players/SpinKnob.h"
#include "players/SpinKnobButton.h"
#include "players/SpinMenu.h"
#include "profile/Prefs.h"
#include "scenes/DisplayBuilders.h"
#include "screens/PlayerUI.h"
#include "screens/Timer.h"
#include "ScreensFixture.h"

namespace {

using screenstest::ScreensTest;

class GameUITest : public ScreensTest {
 protected:
  void SetUp() override {
    // The base fixture comes first, since the display is built in the world it sets up.
    ScreensTest::SetUp();
    world.Build([&] { gameUI.Reset(&screens::BuildMatchDisplay()); });
  }

  engine::Ref<GameUI> gameUI;
};

// ---- The prize label ----

struct PrizeCase {
  const char* name;
  std::vector<std::string> flagsSet;  // set to 1, in this order, by earlier visits to the menus
  // Empty means that the label keeps the text the scene gave it.
  std::string expected;
};

class PrizeLabelTest : public GameUITest, public testing::WithParamInterface<PrizeCase> {};

// The label depends on the flags alone, not on the order they were set in. Stakes rank as numbers,
// since as text 900 would beat 1100, and a mode flag beats any stake: 900 with PlayOffline shows
// PlayOffline.
TEST_P(PrizeLabelTest, ShowsTheLargestStakeEverChosenUnlessAModeWasEverPlayed) {
  // Read before SetPrize, which may replace it.
  const std::string sceneText = gameUI->prizeTxt->text;
  for (const std::string& key : GetParam().flagsSet) Prefs::SetFlag(key, true);
  gameUI->SetPrize(0.0f);
  EXPECT_EQ(gameUI->prizeTxt->text, GetParam().expected.empty() ? sceneText : GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Prize, PrizeLabelTest,
    testing::Values(
        PrizeCase{"FreshInstallKeepsTheSceneText", {}, ""}, PrizeCase{"OneStake", {"500"}, "500"},
        PrizeCase{"Stake700ThenStake200", {"700", "200"}, "700"},
        PrizeCase{"TheLargestStake", {"1100", "200", "900"}, "1100"},
        PrizeCase{"AfterAMatchAgainstTheComputer", {"900", "PlayOffline"}, "PlayOffline"},
        PrizeCase{"AfterPassAndPlay", {"200", "PlaySpecial"}, "PlaySpecial"},
        PrizeCase{"OfflineWinsOverSpecial", {"PlayOffline", "PlaySpecial"}, "PlayOffline"}),
    [](const testing::TestParamInfo<PrizeCase>& info) { return info.param.name; });

// A stored 2 or -1 is not zero but still counts as unset. The values are written straight to the
// store because SetFlag takes only true or false.
TEST_F(GameUITest, AFlagCountsOnlyWhenItIsExactlyOne) {
  const std::string sceneText = gameUI->prizeTxt->text;
  engine::PreferenceStore::Get().SetInt("700", 2);
  engine::PreferenceStore::Get().SetInt("PlayOffline", -1);
  gameUI->SetPrize(5000.0f);
  EXPECT_EQ(gameUI->prizeTxt->text, sceneText);
}

// The stake flag decides the text, and 123456 appears nowhere.
TEST_F(GameUITest, ThePrizeArgumentIsNotShown) {
  Prefs::SetFlag("200", true);
  gameUI->SetPrize(123456.0f);
  EXPECT_EQ(gameUI->prizeTxt->text, "200");
}

// ---- Ball pictures ----

TEST_F(GameUITest, BallPicturesByNumberAndNoneOutsideTheList) {
  ASSERT_EQ(gameUI->ballSprites.size(), 16u);
  for (int number : {0, 1, 8, 15})
    EXPECT_EQ(gameUI->GetBallSprite(number), engine::Art::BallSprite(number));
  // -1 and 16 lie just outside the 16 pictures. The result is null, so a caller with an unchecked
  // number has to test for it.
  for (int number : {-1, 16, 100}) EXPECT_EQ(gameUI->GetBallSprite(number), nullptr);
  EXPECT_EQ(gameUI->GetEmptyBallSprite(), engine::Art::EmptyBallSprite());
}

// ---- The shot controls ----

class ShotControlsTest : public GameUITest {
 protected:
  void SetUp() override {
    GameUITest::SetUp();
    // The controls go into slots of the display, so the display has to exist first. The step
    // afterwards lets them start before a test looks at them.
    world.Build([&] { ShotControls::BuildInto(*gameUI); });
    world.Step();
  }
};

TEST_F(ShotControlsTest, TheDisplayStartsWithTheControlsOff) {
  EXPECT_FALSE(gameUI->ControlsEnabled());
  EXPECT_FALSE(gameUI->cueSlider->IsEnabled());
  EXPECT_FALSE(gameUI->spinKnobBtn->IsInteractable());
  EXPECT_FALSE(gameUI->spinMenu->IsInteractable());
  EXPECT_FALSE(gameUI->spinKnob->IsInteractable());
}

// One call switches all four controls, so a turn does not have to handle them one by one.
TEST_F(ShotControlsTest, EnableControlsShowsTheSliderAndLetsTheSpinControlsWork) {
  gameUI->EnableControls(true);
  EXPECT_TRUE(gameUI->cueSlider->IsEnabled());
  EXPECT_TRUE(gameUI->spinKnobBtn->IsInteractable());
  EXPECT_TRUE(gameUI->spinMenu->IsInteractable());
  EXPECT_TRUE(gameUI->spinKnob->IsInteractable());
  gameUI->EnableControls(false);
  EXPECT_FALSE(gameUI->cueSlider->IsEnabled());
  EXPECT_FALSE(gameUI->spinKnob->IsInteractable());
}

// The pad and the button each keep a marker of their own. Both are moved away first, so a reset
// that reached only one of them would fail.
TEST_F(ShotControlsTest, ResetSpinCentresThePadAndTheButtonMarkerAndClosesThePanel) {
  gameUI->EnableControls(true);
  gameUI->spinMenu->ShowMenu();
  gameUI->spinKnob->SetKnobPosition(engine::Vec2(0.7f, -0.4f));
  gameUI->spinKnobBtn->SetKnobPosition(engine::Vec2(0.7f, -0.4f));
  gameUI->ResetSpin();
  EXPECT_EQ(gameUI->spinKnob->Input(), engine::Vec2(0.0f));
  EXPECT_EQ(gameUI->spinKnobBtn->knobImg->rectTransform()->anchoredPosition, engine::Vec2(0.0f));
  EXPECT_FALSE(gameUI->spinMenu->IsShown());
}

// Climbs from the control through its parents, so any depth below the slot counts. A missing
// control or slot gives false, and the test fails instead of crashing.
bool IsBelow(const engine::Component* control, const engine::RectTransform* slot) {
  if (!control || !slot) return false;
  for (const engine::Transform* t = &control->transform(); t; t = t->parent())
    if (t == &slot->transform()) return true;
  return false;
}

TEST_F(ShotControlsTest, TheControlsSitInTheirSlots) {
  EXPECT_TRUE(IsBelow(gameUI->cueSlider.get(), gameUI->powerSliderSlot.get()));
  EXPECT_TRUE(IsBelow(gameUI->spinKnobBtn.get(), gameUI->spinButtonSlot.get()));
  EXPECT_TRUE(IsBelow(gameUI->spinMenu.get(), gameUI->spinMenuSlot.get()));
}

// ---- The player panels ----

TEST_F(GameUITest, PanelsStartDimmedAndTheTurnUndimsOne) {
  // The panels are looked at after one step, when they have started and dimmed themselves.
  world.Step();
  PlayerUI& one = *gameUI->player1UI;
  PlayerUI& two = *gameUI->player2UI;
  const engine::Color grey(0.5f, 0.5f, 0.5f, 1.0f);
  EXPECT_TRUE(one.IsDimmed());
  EXPECT_TRUE(two.IsDimmed());
  EXPECT_EQ(one.nameTxt->color, grey);
  EXPECT_EQ(one.avatarImg->color, grey);

  one.UnDimUI();
  EXPECT_EQ(one.nameTxt->color, engine::Color::White());
  EXPECT_EQ(one.avatarImg->color, engine::Color::White());
  for (const auto& slot : one.ballImages) EXPECT_EQ(slot->color, engine::Color::White());
  // Undimming one panel leaves the other as it was, so a change of turn has to dim the old panel
  // as well.
  EXPECT_EQ(two.nameTxt->color, grey);
}

TEST_F(GameUITest, TheTimerRingIsNotDimmedSoTheMatchKeepsItsColour) {
  world.Step();
  engine::Image* ring = gameUI->player1UI->timer->TimerImage();
  // The low-time colour is neither the grey nor the white of dimming, so a panel that recoloured
  // its ring would show.
  ring->color = gameUI->player1UI->timer->lowColor;
  gameUI->player1UI->DimUI();
  gameUI->player1UI->UnDimUI();
  EXPECT_EQ(ring->color, gameUI->player1UI->timer->lowColor);
}

TEST_F(GameUITest, NamesAreShortenedOnThePanel) {
  PlayerUI& panel = *gameUI->player2UI;
  panel.SetProfileUI("ABCDEFGHIJKLMNOPQRSTU", engine::Art::Load("avatars/fox.svg"));
  EXPECT_EQ(panel.nameTxt->text, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(panel.avatarImg->sprite, engine::Art::Load("avatars/fox.svg"));
}

// An empty slot shows a picture of its own rather than none, so it is compared with that sprite
// and not with null.
TEST_F(GameUITest, EachPanelHasABallRowOfEmptySlots) {
  for (PlayerUI* panel : {gameUI->player1UI.get(), gameUI->player2UI.get()}) {
    ASSERT_EQ(panel->ballImages.size(), 7u);
    for (const auto& slot : panel->ballImages)
      EXPECT_EQ(slot->sprite, gameUI->GetEmptyBallSprite());
  }
}

// ---- The shot timer ----

TEST_F(GameUITest, TheTimerRingIsDrawnFilledAsFarAsTheTimeLeft) {
  world.Step();
  Timer& timer = *gameUI->player1UI->timer;
  ASSERT_NE(timer.TimerImage(), nullptr);
  EXPECT_EQ(timer.TimerImage()->type, engine::ImageType::Filled);
  EXPECT_EQ(timer.TimerImage()->fillAmount, 0.0f) << "no time shown before the first turn";

  timer.TimerImage()->fillAmount = 0.35f;
  timer.TimerImage()->color = timer.mediumColor;
  // Draws once without stepping the world, so nothing can change the fill and colour set above
  // before they are recorded.
  engine::Draw2D::RunLayers();
  const engine::Rect ring = timer.TimerImage()->rectTransform()->screenRect();
  // Counts the filled images drawn exactly over the ring. Without the count the loop would also
  // pass if the ring were not drawn at all.
  int found = 0;
  for (const auto& command : engine::Draw2D::LastFrame()) {
    if (command.kind != engine::Draw2D::Command::Kind::FilledImage || !(command.rect == ring))
      continue;
    ++found;
    EXPECT_FLOAT_EQ(command.fillAmount, 0.35f);
    EXPECT_EQ(command.color, timer.mediumColor);
  }
  EXPECT_EQ(found, 1);
}

TEST_F(GameUITest, TheTickSoundStartsOnceAndStops) {
  world.Step();
  Timer& timer = *gameUI->player1UI->timer;
  // Drops what was logged while the scene was built, so the single entry expected below can only
  // come from the timer.
  engine::AudioOutput::ClearLog();
  timer.StartTickSound();
  // The second start must not restart the loop or lay another over it, so the log still holds one
  // entry.
  timer.StartTickSound();
  EXPECT_TRUE(timer.IsPlayingSound());
  EXPECT_TRUE(timer.audioSrc->isPlaying());
  ASSERT_EQ(engine::AudioOutput::Log().size(), 1u);
  EXPECT_EQ(engine::AudioOutput::Log()[0].clip, "tick");
  EXPECT_TRUE(engine::AudioOutput::Log()[0].loop);
  timer.StopTickSound();
  EXPECT_FALSE(timer.audioSrc->isPlaying());
  // Stopping a timer that is already silent is allowed and changes nothing.
  timer.StopTickSound();
  EXPECT_FALSE(timer.IsPlayingSound());
}

}  // namespace
