#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CricketWorld.h"
#include "cricket/GameResults.h"
#include "cricket/MainMenuScript.h"
#include "cricket/MatchChoices.h"
#include "cricket/TeamFileProblem.h"
#include "cricket/flagselection.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/LinkSettings.h"

namespace {

// The PLAY panel's choices move on their own: the pitch (its picture and its name together),
// the difficulty and the overs, each round its own list. They are kept in the store: the menu
// opens on them again, and a stored value outside its list reads as the default.
TEST(CricketScreens, EachMenuChoiceHasItsOwnIndexAndIsKept) {
  testsupport::World world;
  ASSERT_TRUE(world.LoadScene("CricketMenu"));
  world.Step();
  auto* m = world.Find<cricket::MainMenuScript>();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->pitchArray.size(), 3u);
  EXPECT_EQ(m->index, 0);
  EXPECT_EQ(m->difficultyIndex, 1) << "MEDIUM: the authored timing";
  EXPECT_EQ(m->oversIndex, 1) << "four overs, as an innings has always been";
  m->NextSelectOvers();
  EXPECT_EQ(m->oversIndex, 2);
  EXPECT_EQ(m->Overs->sprite, m->OversArray[2]);
  EXPECT_EQ(m->index, 0) << "six overs leave the pitch alone";
  EXPECT_EQ(m->difficultyIndex, 1) << "and the difficulty";
  m->NextSelectOvers();
  EXPECT_EQ(m->oversIndex, 0) << "past the end it wraps to the first";
  m->PreviousSelectOvers();
  m->PitchtextPrevious();
  EXPECT_EQ(m->index, 2) << "before the first it wraps to the last";
  EXPECT_EQ(m->PitchText->sprite, m->pitchTextArray[2]);
  EXPECT_EQ(m->Pitch->sprite, m->pitchArray[2]) << "the pitch and its name are one choice";
  m->NextSelect();
  EXPECT_EQ(m->difficultyIndex, 2);
  EXPECT_EQ(m->Difficulty->sprite, m->DiffiArray[2]);

  ASSERT_TRUE(world.LoadScene("CricketMenu"));
  world.Step();
  m = world.Find<cricket::MainMenuScript>();
  EXPECT_EQ(m->index, 2);
  EXPECT_EQ(m->difficultyIndex, 2);
  EXPECT_EQ(m->oversIndex, 2);
  EXPECT_EQ(m->Overs->sprite, m->OversArray[2]);
  const cricket::MatchChoices chosen = cricket::MatchChoices::Load();
  EXPECT_EQ(chosen.Overs(), 6);
  EXPECT_FLOAT_EQ(chosen.GoodHitWidth(), 0.7f);

  engine::PreferenceStore::Get().SetInt(cricket::MatchChoices::OVERS_KEY, 7);
  engine::PreferenceStore::Get().SetInt(cricket::MatchChoices::DIFFICULTY_KEY, -1);
  EXPECT_EQ(cricket::MatchChoices::Load().Overs(), 4);
  EXPECT_FLOAT_EQ(cricket::MatchChoices::Load().GoodHitWidth(), 1.0f);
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

// Escape on an open menu panel closes it, as its X would, the top-most first; only on the bare
// menu does it go back to the pool game.
TEST(CricketScreens, EscapeClosesTheOpenPanelFirst) {
  testsupport::World world;
  ASSERT_TRUE(world.LoadScene("CricketMenu"));
  world.Step();
  auto* m = world.Find<cricket::MainMenuScript>();
  ASSERT_NE(m, nullptr);
  m->SchedulePanel();
  m->TeamSchedulePanel();
  world.PressKey(engine::Key::Escape);
  world.Step(2);
  EXPECT_FALSE(m->TeamSchedule->activeSelf());
  EXPECT_TRUE(m->Schedule->activeSelf()) << "one panel per press";
  world.PressKey(engine::Key::Escape);
  world.Step(2);
  EXPECT_FALSE(m->Schedule->activeSelf());
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "CricketMenu");
  m->Setting();
  world.PressKey(engine::Key::Escape);
  world.Step(2);
  EXPECT_FALSE(m->SettingPanel->activeSelf());
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "CricketMenu");
  world.PressKey(engine::Key::Escape);
  world.Step(2);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
}

// Every web address of the menu is the publisher's setting (links.json), which ships empty:
// then no link is shown, and the buttons below a hidden one close up.
TEST(CricketScreens, TheMenusLinksComeFromTheSettingsAndShipHidden) {
  testsupport::World world;
  ASSERT_TRUE(world.LoadScene("CricketMenu"));
  world.Step();
  auto* m = world.Find<cricket::MainMenuScript>();
  ASSERT_NE(m, nullptr);
  const LinkSettings links = LinkSettings::Load();
  EXPECT_EQ(m->moreGamesUrl, links.cricketMoreGamesUrl);
  EXPECT_EQ(m->rateUsUrl, links.cricketRateUsUrl);
  EXPECT_EQ(m->otherCricketGameUrl, links.cricketOtherGameUrl);
  EXPECT_EQ(m->streamingUrl, links.cricketWatchLiveUrl);
  EXPECT_EQ(m->scheduleUrl, links.cricketFixturesUrl);
  EXPECT_EQ(m->privacyPolicyUrl, links.cricketPrivacyPolicyUrl);
  m->SchedulePanel();
  m->Setting();
  world.Step();
  for (const char* link : {"MoreGamesButton", "RateUsButton", "StreamingButton",
                           "OnlineScheduleButton", "PrivacyButton"})
    EXPECT_EQ(engine::Find(link), nullptr) << link << " shows without an address";
  for (const char* shown : {"PlayButton", "TeamScheduleButton", "ResultsButton", "RemoveAdsButton"})
    EXPECT_NE(engine::Find(shown), nullptr) << shown;
  auto y = [](const char* name) {
    return engine::Find(name)->GetComponent<engine::RectTransform>()->anchoredPosition.y;
  };
  EXPECT_FLOAT_EQ(y("TeamScheduleButton"), 80.0f) << "in the first place";
  EXPECT_FLOAT_EQ(y("ResultsButton"), 0.0f);
  EXPECT_FLOAT_EQ(y("RemoveAdsButton"), -80.0f);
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

// A tap on a menu object by its name (the first active one of that name).
void TapOn(testsupport::World& world, engine::SceneObject* o) {
  ASSERT_TRUE(o && o->activeInHierarchy());
  world.Tap(o->GetComponent<engine::RectTransform>()->screenRect().Center());
  world.Step(2);
}

engine::SceneObject* Child(engine::SceneObject* panel, const std::string& path) {
  engine::Transform* t = panel ? &panel->transform() : nullptr;
  for (size_t from = 0; t && from <= path.size();) {
    const size_t to = std::min(path.find('/', from), path.size());
    t = t->Find(path.substr(from, to - from));
    from = to + 1;
  }
  return t ? &t->sceneObject() : nullptr;
}

// QUICK MATCH's X closes it and goes back to the PLAY panel.
TEST(CricketScreens, TheQuickMatchCloseButtonClosesIt) {
  testsupport::World world;
  ASSERT_TRUE(world.LoadScene("CricketMenu"));
  world.Step();
  auto* m = world.Find<cricket::MainMenuScript>();
  TapOn(world, engine::Find("QuickButton"));
  ASSERT_TRUE(m->TeamSelection->activeSelf());
  TapOn(world, Child(m->TeamSelection.get(), "Board/CloseButton"));
  EXPECT_FALSE(m->TeamSelection->activeSelf());
  EXPECT_TRUE(m->MatchDisplay->activeSelf());
}

// Without an advert to show (a desktop never has one), WATCH A VIDEO and REMOVE ADS say so.
TEST(CricketScreens, AdvertButtonsSayWhenThereIsNoAdvert) {
  testsupport::World world;
  ASSERT_TRUE(world.LoadScene("CricketMenu"));
  world.Step();
  auto* m = world.Find<cricket::MainMenuScript>();
  const std::string told = std::string("toast: ") + cricket::MainMenuScript::NO_VIDEO_MESSAGE;
  auto toasts = [&] { return std::count(world.events().begin(), world.events().end(), told); };
  TapOn(world, engine::Find("CoinsButton"));
  TapOn(world, Child(m->Coin.get(), "Board/VideoButton"));
  world.StepSeconds(0.5f);
  EXPECT_EQ(toasts(), 1);
  TapOn(world, Child(m->Coin.get(), "Board/CloseButton"));
  TapOn(world, engine::Find("SettingsButton"));
  TapOn(world, Child(m->SettingPanel.get(), "Board/RemoveAdsButton"));
  world.StepSeconds(3.5f);
  EXPECT_EQ(toasts(), 2);
}

// RESULTS lists the games played, newest first, with the opponent, the score and the result;
// what the store holds that cannot be read is passed over.
TEST(CricketScreens, TheResultsPanelListsTheGamesPlayed) {
  crickettest::CricketWorld c;
  engine::PreferenceStore::Get().SetString(cricket::GameResults::KEY,
                                           "garbage\n1\tmany\t0\t8\tNowhere\n");
  c.Start({crickettest::Always(cricket::HitType::sixLeftBack)}, 8, 0, 1);
  c.PlayBall([&] { c.gm->SwingLeft(); }, 0.3f);
  c.PlayBall([&] { c.gm->SwingLeft(); }, 0.3f);
  ASSERT_TRUE(c.Until([&] { return c.ResultShown(); }));
  const std::string first = cricket::TeamData::single->teams[1].name;
  c.Rebuild();
  c.Start({crickettest::Delivery({}, true, 0.7f)}, 50, 0, 2);
  c.SideOf(2);
  ASSERT_TRUE(c.Until([&] { return c.ResultShown(); }));
  const std::string second = cricket::TeamData::single->teams[2].name;

  ASSERT_TRUE(c.world().LoadScene("CricketMenu"));
  c.world().Step();
  auto* m = c.world().Find<cricket::MainMenuScript>();
  TapOn(c.world(), engine::Find("ScheduleButton"));
  TapOn(c.world(), Child(m->Schedule.get(), "Board/ResultsButton"));
  ASSERT_TRUE(m->Schedule2->activeSelf());
  EXPECT_EQ(m->resultsText->text, "v " + second + "   0/1, target 50   LOST\n" + "v " + first +
                                      "   12/0, target 8   WON");
}

// A finger that lands and lifts within one frame is a tap like any other: it passes the batting
// card, and it presses a menu button.
TEST(CricketScreens, ATapWithinOneFramePassesTheCardAndPressesAButton) {
  crickettest::CricketWorld c;
  c.Start({crickettest::Always(cricket::HitType::NONE)}, 50);
  auto& ui = c.gm->uiInfo;
  c.world().StepSeconds(0.5f);
  ASSERT_TRUE(ui.batOrderDisplayControl->activeSelf());
  const engine::Vec2 spot(640.0f, 360.0f);
  c.world().TouchDown(0, spot);
  c.world().TouchUp(0, spot);
  c.world().Step(2);
  EXPECT_FALSE(ui.batOrderDisplayControl->activeSelf());

  ASSERT_TRUE(c.world().LoadScene("CricketMenu"));
  c.world().Step();
  auto* m = c.world().Find<cricket::MainMenuScript>();
  const engine::Vec2 quick =
      engine::Find("QuickButton")->GetComponent<engine::RectTransform>()->screenRect().Center();
  c.world().TouchDown(0, quick);
  c.world().TouchUp(0, quick);
  c.world().Step(2);
  EXPECT_TRUE(m->TeamSelection->activeSelf());
}

}  // namespace
