/*
 * Checks which advert is shown and when none is. Two ScriptedNetwork objects act as the primary
 * and secondary networks; their readiness is set before Advertising::Install takes them over, and
 * each request to show or load is appended to a vector the test compares afterwards. The
 * parameterised cases cover the choice made by InterstitialStep, the desktop networks cover a step
 * with nothing ready, and the last test covers the end-of-match video with and without the no-ads
 * purchase.
 */
#include "screens/AdsManager.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/Advertising.h"
#include "platform/ads/DesktopAdNetwork.h"
#include "profile/Prefs.h"
#include "ScreensFixture.h"

namespace {

using screenstest::ScreensTest;

// A network whose readiness the test chooses; it writes down what it was asked to do.
class ScriptedNetwork final : public engine::AdNetwork {
 public:
  ScriptedNetwork(std::string name, std::vector<std::string>& calls)
      : name_(std::move(name)), calls_(calls) {}

  bool interstitialReady = false;
  bool videoReady = false;

  std::string name() const override { return name_; }
  bool IsInterstitialReady() const override { return interstitialReady; }
  void ShowInterstitial() override { calls_.push_back(name_ + " shows interstitial"); }
  void LoadInterstitial() override { calls_.push_back(name_ + " loads interstitial"); }
  bool IsVideoReady(std::string_view) const override { return videoReady; }
  void ShowVideo(std::string_view placement) override {
    calls_.push_back(name_ + " shows video " + std::string(placement));
  }

 private:
  std::string name_;
  // Both networks write to the same vector, so the order of calls across them is recorded too.
  std::vector<std::string>& calls_;
};

struct StepCase {
  // Becomes the suffix of the gtest name, so it has to be unique and made of letters and digits,
  // without spaces.
  const char* name;
  bool primaryInterstitial, primaryVideo, secondaryInterstitial, secondaryVideo;
  std::vector<std::string> expected;
};

class InterstitialStepTest : public ScreensTest, public testing::WithParamInterface<StepCase> {};

TEST_P(InterstitialStepTest, ShowsWhatIsReadyInOrderOfPreference) {
  const StepCase& c = GetParam();
  std::vector<std::string> calls;
  auto primary = std::make_unique<ScriptedNetwork>("primary", calls);
  auto secondary = std::make_unique<ScriptedNetwork>("secondary", calls);
  primary->interstitialReady = c.primaryInterstitial;
  primary->videoReady = c.primaryVideo;
  secondary->interstitialReady = c.secondaryInterstitial;
  secondary->videoReady = c.secondaryVideo;
  engine::Advertising::Install(std::move(primary), std::move(secondary));

  AdsManager::InterstitialStep();
  EXPECT_EQ(calls, c.expected);
}

// The last two cases have the primary's video and the secondary's interstitial ready, and neither
// is shown: the step considers only the primary's interstitial and then the secondary's video.
INSTANTIATE_TEST_SUITE_P(
    Ads, InterstitialStepTest,
    testing::Values(StepCase{"PrimaryInterstitialThenTheNextIsLoaded",
                             true,
                             false,
                             true,
                             true,
                             {"primary shows interstitial", "primary loads interstitial"}},
                    StepCase{"ElseTheSecondarysDefaultVideo",
                             false,
                             true,
                             true,
                             true,
                             {"secondary shows video default"}},
                    StepCase{"NothingReady", false, true, true, false, {}}),
    [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

TEST_F(ScreensTest, TheDesktopNetworksAreNeverReadySoTheStepShowsNothing) {
  auto primary = std::make_unique<engine::DesktopAdNetwork>("primary");
  auto secondary = std::make_unique<engine::DesktopAdNetwork>("secondary");
  // Install takes ownership of the networks, so plain pointers are kept to read their counters
  // afterwards.
  engine::DesktopAdNetwork* p = primary.get();
  engine::DesktopAdNetwork* s = secondary.get();
  engine::Advertising::Install(std::move(primary), std::move(secondary));
  AdsManager::InterstitialStep();
  // The counts are read before the direct readiness calls below, which are queries themselves. One
  // each means the step asked each network once.
  EXPECT_EQ(p->readyQueries(), 1);
  EXPECT_EQ(s->readyQueries(), 1);
  EXPECT_FALSE(engine::Advertising::Primary().IsInterstitialReady());
  EXPECT_FALSE(engine::Advertising::Secondary().IsVideoReady("default"));
}

TEST_F(ScreensTest, TheEndOfMatchVideoIsNeverOfferedAfterANoAdsPurchase) {
  std::vector<std::string> calls;
  auto primary = std::make_unique<ScriptedNetwork>("primary", calls);
  primary->videoReady = true;
  engine::Advertising::Install(std::move(primary), nullptr);
  world.Build([] { engine::Instantiate(AdsManager::Prefab()); });
  ASSERT_NE(AdsManager::Instance(), nullptr);

  // The video is ready throughout, so the flag alone decides: the same call shows nothing while it
  // is set and the video once it is cleared.
  Prefs::SetIsNoAdsPurchased(true);
  AdsManager::Instance()->ShowEndOfMatchVideo();
  EXPECT_TRUE(calls.empty());
  Prefs::SetIsNoAdsPurchased(false);
  AdsManager::Instance()->ShowEndOfMatchVideo();
  EXPECT_EQ(calls, (std::vector<std::string>{"primary shows video endOfMatch"}));
}

}  // namespace
