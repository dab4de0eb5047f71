/*
 * Checks that the coin label shows the formatted balance and follows the profile through its
 * CoinBalanceChanged event. The fixture builds a profile and a label on a canvas, and the tests
 * change the balance and compare the text and the number of subscribers.
 */
#include "screens/CoinBalanceUI.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "profile/PlayerInfo.h"
#include "profile/Prefs.h"
#include "scenes/DisplayBuilders.h"
#include "ScreensFixture.h"

namespace {

using screenstest::ScreensTest;

class CoinBalanceUITest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // Stored before the profile is instantiated, so that the label's first text comes from this
    // amount.
    Prefs::SetCoinBalance(12500.0f);
    world.Build([&] {
      profile.Reset(engine::Instantiate(PlayerInfo::Prefab()).GetComponent<PlayerInfo>());
      engine::SceneObject& canvas = engine::CreateObject("Canvas");
      canvas.AddComponent<engine::RectTransform>();
      canvas.AddComponent<engine::Canvas>();
      label.Reset(&screens::BuildCoinBalance(canvas, engine::Vec2(1.0f), engine::Vec2(-130.0f, -40.0f)));
    });
    world.Step();
  }

  std::string Shown() { return label->balanceTxt->text; }

  engine::Ref<PlayerInfo> profile;
  engine::Ref<CoinBalanceUI> label;
};

TEST_F(CoinBalanceUITest, ShowsTheBalanceWhenItStartsAndFollowsEveryChange) {
  EXPECT_EQ(Shown(), "12.5K");
  profile->SetCoinBalance(500.0f);
  EXPECT_EQ(Shown(), "500");
  profile->SetCoinBalance(2000000.0f);
  EXPECT_EQ(Shown(), "2M");
}

TEST_F(CoinBalanceUITest, ADisabledLabelDoesNotFollowAndCatchesUpAtTheNextChange) {
  label->SetEnabled(false);
  EXPECT_EQ(profile->CoinBalanceChanged.SubscriberCount(), 0u);
  profile->SetCoinBalance(700.0f);
  EXPECT_EQ(Shown(), "12.5K");
  label->SetEnabled(true);
  // Enabling subscribes again but does not refresh the text, so the 700 set meanwhile is not
  // shown.
  EXPECT_EQ(Shown(), "12.5K");
  profile->SetCoinBalance(900.0f);
  EXPECT_EQ(Shown(), "900");
  // One subscriber, not two: switching off and on does not double the subscription.
  EXPECT_EQ(profile->CoinBalanceChanged.SubscriberCount(), 1u);
}

TEST_F(CoinBalanceUITest, ADestroyedLabelLeavesNoSubscriber) {
  engine::Destroy(&label->sceneObject());
  world.Step();
  EXPECT_EQ(profile->CoinBalanceChanged.SubscriberCount(), 0u);
  profile->SetCoinBalance(1.0f);
}

}  // namespace
