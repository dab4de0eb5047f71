#include "screens/Toast.h"

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "scenes/DisplayBuilders.h"
#include "screens/GameUI.h"
#include "ScreensFixture.h"

namespace {

using screenstest::ScreensTest;

class ToastTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    world.Build([&] { gameUI.Reset(&screens::BuildMatchDisplay()); });
    toast = gameUI->toastHandler.get();
    ASSERT_NE(toast, nullptr);
  }

  // What the strip shows now: its text while it is up, "" while it is hidden.
  std::string Shown() const {
    return toast->holder->activeInHierarchy() ? toast->text->text : std::string();
  }

  // One entry per frame stepped.
  std::vector<std::string> Record(int frames) {
    std::vector<std::string> shown;
    for (int i = 0; i < frames; ++i) {
      world.Step();
      shown.push_back(Shown());
    }
    return shown;
  }

  // The runs of equal entries: what was up, for how many frames.
  static std::vector<std::pair<std::string, int>> Runs(const std::vector<std::string>& frames) {
    std::vector<std::pair<std::string, int>> runs;
    for (const std::string& s : frames) {
      if (runs.empty() || runs.back().first != s) runs.emplace_back(s, 0);
      ++runs.back().second;
    }
    return runs;
  }

  engine::Ref<GameUI> gameUI;
  Toast* toast = nullptr;
};

TEST_F(ToastTest, StartsHidden) {
  world.Step();
  EXPECT_FALSE(toast->holder->activeSelf());
  EXPECT_FALSE(toast->IsShowing());
}

TEST_F(ToastTest, ThreeToastsAskedForInOneFrameAppearOneAfterAnotherEachForItsOwnTime) {
  toast->ShowToast("A's turn.", 2.0f);
  toast->ShowToast("B ran out of time.", 1.0f);
  toast->ShowToast("C has the ball in hand.", 0.5f);
  // The first is up at once, in the frame it was asked for.
  EXPECT_EQ(Shown(), "A's turn.");

  const auto runs = Runs(Record(60 * 4));
  ASSERT_GE(runs.size(), 3u);
  // 60 frames a second: the first has one frame less, the frame it appeared in was not recorded.
  EXPECT_EQ(runs[0], std::make_pair(std::string("A's turn."), 119));
  EXPECT_EQ(runs[1], std::make_pair(std::string("B ran out of time."), 60));
  EXPECT_EQ(runs[2], std::make_pair(std::string("C has the ball in hand."), 30));
  for (std::size_t i = 3; i < runs.size(); ++i) EXPECT_EQ(runs[i].first, "");

  const std::vector<std::string> expected{"toast: A's turn.", "toast: B ran out of time.",
                                          "toast: C has the ball in hand."};
  EXPECT_EQ(world.events(), expected);
}

TEST_F(ToastTest, APausedMatchHoldsTheToastOnScreen) {
  toast->ShowToast("A's turn.", 2.0f);
  toast->ShowToast("Next.", 2.0f);
  world.StepSeconds(1.0f);
  engine::Time::timeScale = 0.0f;
  world.StepSeconds(10.0f);
  EXPECT_EQ(Shown(), "A's turn.");
  engine::Time::timeScale = 1.0f;
  world.StepSeconds(0.9f);
  EXPECT_EQ(Shown(), "A's turn.");
  world.StepSeconds(0.2f);
  EXPECT_EQ(Shown(), "Next.");
}

TEST_F(ToastTest, AToastAskedForLaterWaitsForTheOneOnScreen) {
  toast->ShowToast("First.", 2.0f);
  world.StepSeconds(1.5f);
  toast->ShowToast("Second.", 2.0f);
  EXPECT_EQ(Shown(), "First.");
  world.StepSeconds(0.6f);
  EXPECT_EQ(Shown(), "Second.");
  world.StepSeconds(2.0f);
  EXPECT_EQ(Shown(), "");
}

// A message asked for in the frame the strip clears, after the one on screen ended in that
// frame's update, still waits behind the message already queued.
TEST_F(ToastTest, AMessageAskedForAsTheStripClearsKeepsItsPlaceInTheQueue) {
  toast->ShowToast("BOT has the ball in hand.", 1.0f);
  toast->ShowToast("BOT's turn.", 1.0f);
  // Resumes in the same frame as the first message's end, just after it.
  auto askLater = [](Toast& t) -> engine::Sequence {
    co_await engine::Seconds(1.0f);
    t.ShowToast("BOT wins!", 1.0f);
  };
  toast->StartSequence(askLater(*toast));
  world.StepSeconds(4.0f);
  const std::vector<std::string> expected{"toast: BOT has the ball in hand.", "toast: BOT's turn.",
                                          "toast: BOT wins!"};
  EXPECT_EQ(world.events(), expected);
}

TEST_F(ToastTest, TheStripIsAsWideAsItsMessage) {
  auto width = [&](const std::string& message) {
    toast->ShowToast(message);
    world.Step();
    const float w = toast->sceneObject().GetComponent<engine::RectTransform>()->size().x;
    toast->HideToast();
    return w;
  };
  const float shortWidth = width("BOT's turn.");
  const float longWidth = width("ABCDEFGHIJKLMNOPQRST has the ball in hand.");
  EXPECT_LT(shortWidth, longWidth);
  toast->ShowToast("ABCDEFGHIJKLMNOPQRST has the ball in hand.");
  world.Step();
  EXPECT_GE(toast->sceneObject().GetComponent<engine::RectTransform>()->size().x,
            toast->text->preferredSize().x)
      << "the whole message fits";
}

TEST_F(ToastTest, ALineBreakIsLoggedAsBackslashN) {
  toast->ShowToast("one\ntwo");
  EXPECT_EQ(world.events().back(), "toast: one\\ntwo");
}

}  // namespace
