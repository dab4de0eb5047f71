#include <gtest/gtest.h>

#include "CricketWorld.h"
#include "cricket/MainMenuScript.h"
#include "cricket/TeamFileProblem.h"
#include "cricket/flagselection.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace {

// The menu's four carousels share one index: a step of one moves them all.
TEST(CricketScreens, TheMenuCarouselsShareOneIndex) {
  testsupport::World world;
  ASSERT_TRUE(world.LoadScene("CricketMenu"));
  world.Step();
  auto* m = world.Find<cricket::MainMenuScript>();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->pitchArray.size(), 3u);
  EXPECT_EQ(m->index, 0);
  m->PitchNext();
  m->NextSelect();
  EXPECT_EQ(m->index, 2);
  EXPECT_EQ(m->Difficulty->sprite, m->DiffiArray[2]);
  m->NextSelectOvers();
  EXPECT_EQ(m->index, 0) << "past the end it wraps to the first";
  EXPECT_EQ(m->Overs->sprite, m->OversArray[0]);
  m->PitchtextPrevious();
  EXPECT_EQ(m->index, 2) << "before the first it wraps to the last";
  EXPECT_EQ(m->PitchText->sprite, m->pitchTextArray[2]);
}

// The quick match's two flag pickers move on their own.
TEST(CricketScreens, TheTwoFlagPickersAreIndependent) {
  testsupport::World world;
  ASSERT_TRUE(world.LoadScene("CricketMenu"));
  world.Step();
  auto* flags = world.Find<cricket::flagselection>(true);
  ASSERT_NE(flags, nullptr);
  const int second = flags->index1;
  flags->NextImage();
  flags->NextImage();
  EXPECT_EQ(flags->index, 2);
  EXPECT_EQ(flags->index1, second);
  flags->PreviousImage1();
  EXPECT_EQ(flags->index, 2);
  EXPECT_EQ(flags->index1, second - 1);
}

// Escape pauses an innings (game time stands still) and resumes it; from the menu it goes back
// to the pool game.
TEST(CricketScreens, EscapePausesTheInningsAndLeavesTheMenu) {
  crickettest::CricketWorld c;
  c.Start({crickettest::Always(cricket::HitType::NONE)}, 50);
  c.world().PressKey(engine::Key::Escape);
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  const double before = engine::Time::time;
  c.world().StepSeconds(2.0f);
  EXPECT_EQ(engine::Time::time, before);
  c.world().PressKey(engine::Key::Escape);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);

  ASSERT_TRUE(c.world().LoadScene("CricketMenu"));
  c.world().Step();
  c.world().PressKey(engine::Key::Escape);
  c.world().Step(2);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
}

// While paused, keys and taps belong to the pause screen: they neither pass the batting card
// nor swing the bat.
TEST(CricketScreens, APausedInningsTakesNoTapsOrSwings) {
  crickettest::CricketWorld c;
  c.Start({crickettest::Always(cricket::HitType::fourLeftWall)}, 50);
  auto& ui = c.gm->uiInfo;
  c.world().StepSeconds(0.5f);
  ASSERT_TRUE(ui.batOrderDisplayControl->activeSelf());
  c.world().PressKey(engine::Key::Escape);
  c.world().PressKey(engine::Key::Space);
  c.world().Tap(engine::Vec2(640.0f, 700.0f));
  c.world().Step(3);
  EXPECT_TRUE(ui.batOrderDisplayControl->activeSelf()) << "the card waits behind the pause";
  c.world().PressKey(engine::Key::Escape);
  c.world().PressKey(engine::Key::Space);
  c.world().Step(2);
  EXPECT_FALSE(ui.batOrderDisplayControl->activeSelf()) << "and a tap passes it once resumed";

  ASSERT_TRUE(c.UntilRelease());
  c.world().PressKey(engine::Key::Escape);
  c.world().PressKey(engine::Key::Left);
  c.world().Step(2);
  EXPECT_FALSE(c.gm->swung) << "no swing while paused";
  c.world().PressKey(engine::Key::Escape);
  c.world().PressKey(engine::Key::Left);
  EXPECT_TRUE(c.gm->swung);
}

}  // namespace
