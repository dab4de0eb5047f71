/*
 * Plays clips on a small panel in a stepped world and checks what they change, which events they
 * send and on which clock. The fixture puts the Animator and the Listener on the same object, and
 * the clips' curves reach its child by the name "Panel". A test plays a clip, steps the world and
 * compares the calls the Listener noted with the clocks saved at the start. The time scale is
 * shared state, so tests that change it set it back.
 */
#include "platform/ui/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "support/World.h"
#include "UiKit.h"

namespace engine {
namespace {

/// Answers the clip events by name and notes the clocks when each arrived.
class Listener : public Component {
 public:
  struct Call {
    std::string name;
    double gameTime;
    double realTime;
  };
  std::vector<Call> calls;
  // Runs inside the event, after the call is noted, so a test can look at the panel or start
  // another clip at that very moment.
  std::function<void(const std::string&)> also;
  void OnCreate() override {
    // Only these names are noted; an event added to a clip under another name has to be listed
    // here as well. The captured pointers refer to string literals and stay valid after the loop.
    for (const char* name : {"Halfway", "OnShown", "HideAnim_OnEnded", "Tick"})
      RegisterMessage(name, [this, name] {
        calls.push_back({name, Time::time, Time::realtime});
        if (also) also(name);
      });
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.name);
    return out;
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  testsupport::World world;
  Animator* anim = nullptr;
  Listener* listener = nullptr;
  SceneObject* panel = nullptr;
  double startGame = 0, startReal = 0;
  // An event can arrive only when a frame is stepped, so timing checks allow it to come up to this
  // much late.
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    world.Build([&] {
      SceneObject& canvas = uikit::MakeCanvas(world.engine());
      SceneObject& root =
          uikit::MakeBox(world.engine(), canvas, "Pause", {0.5f, 0.5f}, {0, 0}, {10, 10}, false);
      panel = &uikit::MakeBox(world.engine(), root, "Panel", {0.5f, 0.5f}, {0, -300}, {400, 300});
      panel->AddComponent<CanvasGroup>();
      anim = &root.AddComponent<Animator>();
      listener = &root.AddComponent<Listener>();

      AnimationClip show("Show");
      show.Curve("Panel", AnimProperty::AnchoredPositionY,
                 AnimationCurve::EaseInOut(0, -300, 0.5f, 0))
          .Curve("Panel", AnimProperty::GroupAlpha, AnimationCurve::Linear(0, 0, 0.5f, 1))
          .Event(0.25f, "Halfway")
          .Event(0.5f, "OnShown");
      anim->AddClip(show);
      // The step that switches the panel off shares its time, 0.3, with the ending event, so the
      // tests can tell whether curves or events come first.
      AnimationClip hide("Hide");
      hide.Curve("Panel", AnimProperty::ColorAlpha, AnimationCurve::Linear(0, 1, 0.3f, 0))
          .Curve("Panel", AnimProperty::Active, AnimationCurve::Steps({{0, 1}, {0.3f, 0}}))
          .Event(0.3f, "HideAnim_OnEnded");
      hide.unscaledTime = true;
      anim->AddClip(hide);
      // Sets no length, so its last key makes a lap 0.2 seconds long.
      AnimationClip blink("Blink");
      blink
          .Curve("Panel", AnimProperty::Scale,
                 AnimationCurve::Polyline({{0, 1}, {0.1f, 1.2f}, {0.2f, 1}}))
          .Event(0.0f, "Tick");
      blink.loop = true;
      anim->AddClip(blink);
    });
    world.Step();
  }
  // Saves both clocks right after starting, before any step, so event times can be measured from
  // the start of the clip.
  void Play(const char* name) {
    anim->Play(name);
    startGame = Time::time;
    startReal = Time::realtime;
  }
  float PanelAlpha() const { return panel->GetComponent<CanvasGroup>()->alpha; }
};

TEST_F(AnimatorTest, ScaledClipFiresItsEventsAtTheirTimesAndEnds) {
  Play("Show");
  EXPECT_FLOAT_EQ(PanelAlpha(), 0.0f);  // the first frame shows at once
  EXPECT_TRUE(anim->IsPlaying("Show"));
  EXPECT_FLOAT_EQ(anim->GetClipLength("Show"), 0.5f);
  world.StepSeconds(1.0f);
  ASSERT_EQ(listener->Names(), (std::vector<std::string>{"Halfway", "OnShown"}));
  EXPECT_NEAR(listener->calls[0].gameTime - startGame, 0.25, kFrame + 1e-6);
  // The check above would also accept an event one frame early; this one rules that out, leaving
  // only on time or up to a frame late.
  EXPECT_GE(listener->calls[0].gameTime - startGame, 0.25 - 1e-6);
  EXPECT_NEAR(listener->calls[1].gameTime - startGame, 0.5, kFrame + 1e-6);
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_FLOAT_EQ(PanelAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(panel->GetComponent<RectTransform>()->anchoredPosition.y, 0.0f);
}

TEST_F(AnimatorTest, ScaledClipWaitsWhileTheGameIsPausedAndFollowsTheTimeScale) {
  Time::timeScale = 0.0f;
  Play("Show");
  world.StepSeconds(2.0f);
  EXPECT_TRUE(listener->calls.empty());
  EXPECT_FLOAT_EQ(anim->time(), 0.0f);

  Time::timeScale = 0.5f;
  // Two seconds of real time went by during the pause, so the starting point is taken again from
  // where the clip begins to move.
  startReal = Time::realtime;
  world.StepSeconds(1.5f);
  // Set back before the assertion below, which can leave the test early while the time scale lives
  // on.
  Time::timeScale = 1.0f;
  ASSERT_EQ(listener->Names(), (std::vector<std::string>{"Halfway", "OnShown"}));
  // Half speed: a quarter second of clip takes half a second of real time.
  EXPECT_NEAR(listener->calls[0].realTime - startReal, 0.5, kFrame + 1e-6);
  EXPECT_NEAR(listener->calls[1].realTime - startReal, 1.0, kFrame + 1e-6);
}

TEST_F(AnimatorTest, UnscaledClipRunsOnRealTimeWhileThePauseHoldsTheGameClock) {
  Time::timeScale = 0.0f;
  listener->also = [&](const std::string& name) {
    if (name == "HideAnim_OnEnded") {
      EXPECT_FALSE(panel->activeSelf());  // the curves are applied first
    }
  };
  Play("Hide");
  world.StepSeconds(0.2f);
  EXPECT_TRUE(panel->activeSelf());
  // After 0.2 of 0.3 seconds a third of the fade is left, about 0.33.
  EXPECT_NEAR(panel->GetComponent<Image>()->color.a, 1.0f - 0.2f / 0.3f, 0.02f);
  world.StepSeconds(0.5f);
  Time::timeScale = 1.0f;
  ASSERT_EQ(listener->Names(), (std::vector<std::string>{"HideAnim_OnEnded"}));
  EXPECT_NEAR(listener->calls[0].realTime - startReal, 0.3, kFrame + 1e-6);
  EXPECT_DOUBLE_EQ(listener->calls[0].gameTime, startGame);  // no game time passed at all
  EXPECT_FALSE(panel->activeSelf());
}

// "Show" does not ask for unscaled time itself; the animator's mode is enough to run it while the
// game clock stands still.
TEST_F(AnimatorTest, AnAnimatorSetToUnscaledTimeRunsEveryClipOnRealTime) {
  anim->updateMode = AnimatorUpdateMode::UnscaledTime;
  Time::timeScale = 0.0f;
  Play("Show");
  world.StepSeconds(0.6f);
  Time::timeScale = 1.0f;
  EXPECT_EQ(listener->Names(), (std::vector<std::string>{"Halfway", "OnShown"}));
}

TEST_F(AnimatorTest, PlayingAnotherClipCutsTheFirstOneShort) {
  Play("Show");
  // Stops between "Halfway" at 0.25 and "OnShown" at 0.5, so the second event is still due when
  // the other clip takes over.
  world.StepSeconds(0.3f);
  ASSERT_EQ(listener->Names(), (std::vector<std::string>{"Halfway"}));
  Play("Hide");
  world.StepSeconds(1.0f);
  EXPECT_EQ(listener->Names(), (std::vector<std::string>{"Halfway", "HideAnim_OnEnded"}));
}

TEST_F(AnimatorTest, AnEventHandlerMayStartTheNextClip) {
  listener->also = [&](const std::string& name) {
    // Play is called while the animator is still sending events of the running clip, so the
    // animator must not go on with the old clip afterwards.
    if (name == "Halfway") anim->Play("Hide");
  };
  Play("Show");
  world.StepSeconds(1.0f);
  // "OnShown" of the first clip never comes: the handler replaced the clip.
  EXPECT_EQ(listener->Names(), (std::vector<std::string>{"Halfway", "HideAnim_OnEnded"}));
}

TEST_F(AnimatorTest, ALoopingClipFiresItsEventEveryLap) {
  Play("Blink");
  world.StepSeconds(1.0f);
  // At 0, 0.2, 0.4, 0.6, 0.8 and 1.0 seconds (the last within a frame's rounding).
  EXPECT_GE(listener->calls.size(), 5u);
  EXPECT_LE(listener->calls.size(), 6u);
  EXPECT_TRUE(anim->IsPlaying());
  anim->Stop();
  // The count is taken after Stop, and half a second more would hold at least two further laps if
  // the clip were still running.
  std::size_t n = listener->calls.size();
  world.StepSeconds(0.5f);
  EXPECT_EQ(listener->calls.size(), n);
}

TEST_F(AnimatorTest, UnknownClipsChangeNothing) {
  anim->Play("Nope");
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_FLOAT_EQ(anim->GetClipLength("Nope"), 0.0f);
  EXPECT_EQ(anim->currentClipName(), "");
}

}  // namespace
}  // namespace engine
