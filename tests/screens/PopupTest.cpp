/*
 * Checks the pop-up service: what a pop-up shows, which buttons it offers and when it goes away.
 * The fixture makes the service and hands it actions that write their names to a list, so a test
 * can tap buttons and read back what ran. Showing while a pop-up is open refills the same object,
 * whereas hiding plays an animation first and only then removes it, so the next request builds a
 * new one. Since both animations run on real time, tests step the world between showing, tapping
 * and hiding.
 */
#include "screens/PopupManager.h"

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/DisplayBuilders.h"
#include "screens/PopupHandler.h"
#include "ScreensFixture.h"

namespace {

using screenstest::Child;
using screenstest::ScreensTest;

class PopupTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    world.Build([&] { engine::Instantiate(PopupManager::Prefab()); });
    manager = PopupManager::Instance();
    ASSERT_NE(manager, nullptr);
  }

  // An action that notes its name when its button is pressed.
  PopupAction Note(std::string name) {
    // The name is captured by value, because the action is kept by the pop-up and runs long after
    // this call has returned.
    return [this, name] { pressed.push_back(name); };
  }

  void ShowAll(const std::string& heading = "Heading", const std::string& message = "Message") {
    manager->ShowPopup(heading, message, "Yes", "No", Note("positive"), Note("negative"),
                       Note("close"));
  }

  // Looked up afresh at each call, since a later pop-up may have a new handler; it may be used
  // only while a pop-up exists.
  PopupHandler& Handler() { return *manager->popupHandler; }
  engine::SceneObject& Button(const std::string& name) {
    return *Child(*manager->popup, "Panel/" + name);
  }
  bool Shown(const std::string& name) { return Button(name).activeSelf(); }
  float X(const std::string& name) {
    return Button(name).GetComponent<engine::RectTransform>()->anchoredPosition.x;
  }
  // Lets the show animation finish (it runs on real time, paused game or not).
  void Settle() { StepSeconds(0.5f); }

  PopupManager* manager = nullptr;
  std::vector<std::string> pressed;
};

TEST_F(PopupTest, ShowsHeadingMessageAndLabelsAndLogsTheLine) {
  manager->ShowPopup("BOT wins!", "BOT has won this match.\n\nWant a re-match?", "Re-match", "Quit",
                     Note("p"), Note("n"), {});
  EXPECT_EQ(Handler().headingTxt->text, "BOT wins!");
  EXPECT_EQ(Handler().msgTxt->text, "BOT has won this match.\n\nWant a re-match?");
  EXPECT_EQ(Handler().positiveBtnTxt->text, "Re-match");
  EXPECT_EQ(Handler().negativeBtnTxt->text, "Quit");
  // The line breaks of the message are logged as a backslash and an n, which keeps each pop-up on
  // a single event line.
  EXPECT_EQ(world.events().back(),
            "popup: BOT wins! | BOT has won this match.\\n\\nWant a re-match?");
}

TEST_F(PopupTest, EachButtonRunsItsOwnActionAndNoneClosesThePopupByItself) {
  ShowAll();
  Settle();
  for (const char* name : {"PositiveBtn", "NegativeBtn", "CloseBtn"}) TapOn(Button(name));
  EXPECT_EQ(pressed, (std::vector<std::string>{"positive", "negative", "close"}));
  Settle();
  // The wait above is long enough for a hide animation to end, so a pop-up still present was not
  // closed by any of the taps; closing is left to the actions.
  EXPECT_TRUE(manager->popup);
  EXPECT_TRUE(manager->popup->activeSelf());
}

// Which actions are given, followed by which buttons must show and where.
struct ButtonCase {
  const char* name;
  bool positive, negative, close;
  // Expected: shown, and the anchored x of each shown button of the pair.
  bool positiveShown, negativeShown, closeShown;
  float positiveX, negativeX;
};

class PopupButtonsTest : public PopupTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(PopupButtonsTest, AMissingActionHidesItsButtonAndTheOtherOfThePairMovesToTheCentre) {
  const ButtonCase& c = GetParam();
  // Where the template puts the pair.
  float positiveHome = 0.0f;
  float negativeHome = 0.0f;
  // Measures the pair's home positions on a separate copy of the template, then destroys the copy
  // so that only the service's own pop-up is examined.
  world.Build([&] {
    engine::SceneObject& probe = engine::Instantiate(PopupHandler::Prefab());
    positiveHome = Child(probe, "Panel/PositiveBtn")
                       ->GetComponent<engine::RectTransform>()
                       ->anchoredPosition.x;
    negativeHome = Child(probe, "Panel/NegativeBtn")
                       ->GetComponent<engine::RectTransform>()
                       ->anchoredPosition.x;
    engine::Destroy(&probe);
  });
  // The homes must lie on either side of the centre; otherwise a button moved to x = 0 could not
  // be told from one that stayed.
  ASSERT_LT(positiveHome, 0.0f);
  ASSERT_GT(negativeHome, 0.0f);
  manager->ShowPopup("H", "M", "Yes", "No", c.positive ? Note("p") : PopupAction{},
                     c.negative ? Note("n") : PopupAction{}, c.close ? Note("c") : PopupAction{});
  EXPECT_EQ(Shown("PositiveBtn"), c.positiveShown);
  EXPECT_EQ(Shown("NegativeBtn"), c.negativeShown);
  EXPECT_EQ(Shown("CloseBtn"), c.closeShown);
  if (c.positiveShown) {
    // In "positiveOnly" the expected x is 0, so the button must have moved to the centre; in "all"
    // it is 1, which is swapped for the measured home.
    EXPECT_FLOAT_EQ(X("PositiveBtn"), c.positiveX == 1.0f ? positiveHome : c.positiveX);
  }
  if (c.negativeShown) {
    EXPECT_FLOAT_EQ(X("NegativeBtn"), c.negativeX == 1.0f ? negativeHome : c.negativeX);
  }
}

// An x of 1 stands for "where the template put it".
INSTANTIATE_TEST_SUITE_P(
    Popup, PopupButtonsTest,
    testing::Values(ButtonCase{"all", true, true, true, true, true, true, 1.0f, 1.0f},
                    ButtonCase{"positiveOnly", true, false, false, true, false, false, 0.0f, 0},
                    ButtonCase{"negativeOnly", false, true, false, false, true, false, 0, 0.0f},
                    ButtonCase{"pairNoClose", true, true, false, true, true, false, 1.0f, 1.0f},
                    ButtonCase{"closeOnly", false, false, true, false, false, true, 0, 0}),
    [](const testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

TEST_F(PopupTest, ASecondPopupWhileTheFirstIsOpenReplacesTextsAndActionsInPlace) {
  manager->ShowPopup("First", "one", "OK", "", Note("first"), {}, {});
  Settle();
  engine::SceneObject* first = manager->popup.get();

  ShowAll("Second", "two");
  // The same object must be reused, which is why the button layout of the first pop-up carries
  // over to the second.
  EXPECT_EQ(manager->popup.get(), first);
  EXPECT_EQ(Handler().headingTxt->text, "Second");
  EXPECT_EQ(Handler().msgTxt->text, "two");
  // A button the first pop-up hid stays hidden, though the second gave it an action.
  EXPECT_FALSE(Shown("NegativeBtn"));
  EXPECT_FALSE(Shown("CloseBtn"));
  EXPECT_FLOAT_EQ(X("PositiveBtn"), 0.0f);
  Settle();
  TapOn(Button("PositiveBtn"));
  // Only the second pop-up's action ran; "first" in the list would mean that the old action was
  // kept.
  EXPECT_EQ(pressed, (std::vector<std::string>{"positive"}));
}

TEST_F(PopupTest, HidingPlaysTheHideAnimationOnRealTimeThenTheNextPopupIsFresh) {
  manager->ShowPopup("First", "one", "OK", "", Note("first"), {}, {});
  Settle();
  engine::Time::timeScale = 0.0f;  // a paused match
  manager->HidePopup();
  // The object must outlast the call, because the hide animation still has to play on it.
  EXPECT_TRUE(manager->popup);
  StepSeconds(0.5f);
  EXPECT_FALSE(manager->popup);

  // This pop-up has all three buttons although the one before showed only the positive one, so the
  // layout did not carry over as it does when an open pop-up is refilled.
  ShowAll();
  ASSERT_TRUE(manager->popup);
  EXPECT_TRUE(Shown("PositiveBtn"));
  EXPECT_TRUE(Shown("NegativeBtn"));
  EXPECT_TRUE(Shown("CloseBtn"));
  // The time scale is shared state, so it is put back for whatever runs next.
  engine::Time::timeScale = 1.0f;
}

TEST_F(PopupTest, TheShowAnimationRunsWhileGameTimeIsStopped) {
  engine::Time::timeScale = 0.0f;
  ShowAll();
  engine::Animator& anim = *Handler().anim;
  // Checked before any step, so the animation must have been started by the show call itself.
  EXPECT_TRUE(anim.IsPlaying(Handler().showClip.name));
  Settle();
  EXPECT_FALSE(anim.IsPlaying());
  EXPECT_FLOAT_EQ(Child(*manager->popup, "Panel")->transform().localScale().x, 1.0f);
  engine::Time::timeScale = 1.0f;
}

TEST_F(PopupTest, ShowingAgainDuringTheHideAnimationKeepsThePopup) {
  ShowAll();
  Settle();
  manager->HidePopup();
  StepSeconds(0.1f);
  ShowAll("Again", "still here");
  // A full second would let the interrupted hide animation reach its end; the pop-up must survive
  // that, so showing again has to call off the removal.
  StepSeconds(1.0f);
  ASSERT_TRUE(manager->popup);
  EXPECT_EQ(Handler().headingTxt->text, "Again");
}

TEST_F(PopupTest, APopupAskedForInTheFrameTheLastOneEndedIsNotLostWithIt) {
  ShowAll();
  Settle();
  // The action of a button hides the pop-up; when its hide animation ends, the next message
  // comes in that same frame.
  Handler().RegisterMessage("HideAnim_OnEnded", [this] {
    engine::SceneObject* old = manager->popup.get();
    // The old object is destroyed before the next pop-up is asked for, so the request needs a new
    // object, and the clean-up after the hide must not take that one away.
    engine::Destroy(old);
    ShowAll("Next", "message");
  });
  manager->HidePopup();
  StepSeconds(1.0f);
  ASSERT_TRUE(manager->popup);
  EXPECT_EQ(Handler().headingTxt->text, "Next");
}

TEST_F(PopupTest, ATemplateWithoutAHandlerShowsNothing) {
  // This template builds a bare object with no handler on it, so there is nothing to fill with
  // texts or actions.
  manager->popupPrefab = engine::Template{"Empty", [](engine::SceneObject&) {}};
  ShowAll();
  EXPECT_FALSE(manager->popupHandler);
  manager->HidePopup();
  world.Step();
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // line begins with the prefix; a pop-up that was never shown must not be logged.
  for (const std::string& line : world.events()) EXPECT_NE(line.rfind("popup:", 0), 0u) << line;
}

TEST_F(PopupTest, HidingWithNoPopupDoesNothing) {
  manager->HidePopup();
  world.Step();
  EXPECT_FALSE(manager->popup);
}

TEST_F(PopupTest, TheServiceSurvivesASceneChangeAndThePopupDoesNot) {
  ShowAll();
  world.engine().SetSceneList({{"Elsewhere", [] {}}});
  ASSERT_TRUE(world.engine().LoadScene("Elsewhere"));
  world.Step();
  // The pointer must be the same one as before, which shows that the service was kept through the
  // load and not made again.
  ASSERT_EQ(PopupManager::Instance(), manager);
  EXPECT_FALSE(manager->popup);
  // Shows that the service can build a new pop-up after the load took the last one away.
  ShowAll("After", "the load");
  EXPECT_TRUE(manager->popup);
}

}  // namespace
