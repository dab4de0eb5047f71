/*
 * Drives the shot controls by touch in a test world and checks what they report and draw: the
 * power slider, the spin pad with its panel and button, and the row of points that shows a stat.
 * Touches are given in screen pixels with y growing upward, and the tests step the world after
 * each press, move and release. The fixtures build on each other: the base one makes the controls
 * and records slider releases, one enlarges the window, and one opens the spin menu. The controls
 * report through callbacks that the tests fill in.
 */
#include "players/ShotControlsKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Art.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"
#include "players/Meter.h"
#include "players/Slider.h"
#include "players/SpinKnob.h"
#include "players/SpinKnobButton.h"
#include "players/SpinMenu.h"
#include "support/World.h"

namespace ui = engine::ui;

namespace {

using engine::Vec2;

// The match screen's three slots for the controls, as the display leaves them.
ShotControls BuildControls() {
  engine::SceneObject& canvas = ui::Canvas("Canvas");
  engine::SceneObject& sliderSlot =
      ui::Element(canvas, "SliderSlot", {0.0f, 0.5f}, {65.0f, -40.0f}, {110.0f, 440.0f});
  engine::SceneObject& buttonSlot =
      ui::Element(canvas, "SpinButtonSlot", {1.0f, 0.0f}, {-80.0f, 80.0f}, {120.0f, 120.0f});
  engine::SceneObject& menuSlot =
      ui::Element(canvas, "SpinMenuSlot", {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  menuSlot.GetComponent<engine::RectTransform>()->Stretch();
  return ShotControls::Build(sliderSlot, buttonSlot, menuSlot);
}

engine::Rect ScreenRectOf(const engine::Ref<engine::Image>& image) {
  return image->rectTransform()->screenRect();
}

class ShotControlsTest : public ::testing::Test {
 protected:
  // The options go straight to the world, so a derived fixture can choose the window size before
  // anything is laid out.
  explicit ShotControlsTest(testsupport::World::Options options = {}) : world(options) {}

  testsupport::World world;
  ShotControls controls;
  Slider* slider = nullptr;
  int released = 0;
  // Starts outside the slider's 0 to 1 range, so a release that was never reported cannot pass for
  // a pull of 0.
  float valueAtRelease = -1.0f;

  void SetUp() override {
    world.Build([&] { controls = BuildControls(); });
    world.Step();
    slider = controls.slider.get();
    slider->Released = [&] {
      ++released;
      // Value is read inside the callback because the slider goes back to 0 once released; the
      // test on release relies on the callback running before that reset.
      valueAtRelease = slider->Value();
    };
  }

  Vec2 SliderCentre() const { return ScreenRectOf(slider->bgImg).Center(); }
  float TrackPixels() const { return ScreenRectOf(slider->bgImg).height; }
  // Presses the slider and pulls the finger down by `pixels` (up when negative), keeping it down.
  void Pull(float pixels, int finger = 0) {
    // The press gets its own step so that the slider takes the centre as the start of the pull
    // before the finger moves.
    world.TouchDown(finger, SliderCentre());
    world.Step();
    world.TouchMove(finger, SliderCentre() - Vec2(0.0f, pixels));
    world.Step();
  }
};

TEST_F(ShotControlsTest, SliderValueFollowsTheFingerOverOneTrackHeight) {
  struct Case {
    std::vector<float> pulls;  // successive finger moves, in track heights, down positive
    float value;
  };
  const std::vector<Case> cases = {
      {{1.0f}, 1.0f},                           // one track height spans the range
      {{0.5f}, 0.5f},          {{1.5f}, 1.0f},  // further keeps the top
      {{1.5f, -0.25f}, 0.75f},                  // pushing back up lowers it again
      {{-0.3f}, 0.0f},                          // moving up from rest keeps 0
  };
  for (const Case& c : cases) {
    world.TouchDown(0, SliderCentre());
    world.Step();
    Vec2 finger = SliderCentre();
    for (float pull : c.pulls) {
      finger.y -= pull * TrackPixels();
      world.TouchMove(0, finger);
      world.Step();
    }
    // For the pulls 1.5 and then -0.25 the value stops at 1 and falls at once to 0.75. The half
    // track of overshoot is not stored; if it were, the finger at 1.25 would still read 1.
    EXPECT_NEAR(slider->Value(), c.value, 1e-4f)
        << "after " << c.pulls.size() << " moves, first " << c.pulls[0];
    EXPECT_EQ(slider->PointerId(), 0);
    world.TouchUp(0, finger);
    world.Step();
  }
}

TEST_F(ShotControlsTest, SliderDrawsTheCueDownAndLightsTheMeterPastTheThreshold) {
  const Vec2 rest = slider->cueOffset;
  // The cue's position is in canvas units while touches are in pixels, so the track is measured
  // both ways.
  const float trackUnits = slider->bgImg->rectTransform()->rect().height;
  Pull(0.6f * TrackPixels());
  engine::RectTransform* cue = slider->sliderImg->rectTransform();
  EXPECT_NEAR(cue->anchoredPosition.x, rest.x, 1e-4f);
  EXPECT_NEAR(cue->anchoredPosition.y, rest.y - 0.6f * trackUnits * slider->draggableHeight, 1e-3f);
  // Above the threshold the alpha runs from its activated minimum up to 1 with the pull: a minimum
  // of 0.5 would give 0.8 at a pull of 0.6.
  EXPECT_NEAR(slider->meterImg->color.a, engine::Lerp(slider->meterMinAlphaActivated, 1.0f, 0.6f),
              1e-4f);

  // Back below the threshold the meter shows as off.
  world.TouchMove(0, SliderCentre() - Vec2(0.0f, 0.5f * slider->ignoreBelowValue * TrackPixels()));
  world.Step();
  ASSERT_LT(slider->Value(), slider->ignoreBelowValue);
  EXPECT_FLOAT_EQ(slider->meterImg->color.a, slider->meterAlphaDeactivated);
}

TEST_F(ShotControlsTest, ReleaseReportsThePulledValueThenSpringsBack) {
  Pull(0.8f * TrackPixels());
  world.TouchUp(0, SliderCentre() - Vec2(300.0f, 0.8f * TrackPixels()));  // let go off the slider
  world.Step();
  EXPECT_EQ(released, 1);
  // Only the vertical pull counts: going 300 pixels sideways before letting go leaves the value at
  // 0.8.
  EXPECT_NEAR(valueAtRelease, 0.8f, 1e-4f);
  EXPECT_EQ(slider->Value(), 0.0f);
  EXPECT_EQ(slider->PointerId(), -1);
  EXPECT_EQ(slider->sliderImg->rectTransform()->anchoredPosition, slider->cueOffset);
  EXPECT_FLOAT_EQ(slider->meterImg->color.a, slider->meterAlphaDeactivated);
}

// The slider does not filter weak pulls. Code that sets Released has to compare the value with
// ignoreBelowValue itself if a weak pull should do nothing.
TEST_F(ShotControlsTest, ReleaseAtOrBelowTheThresholdStillRunsTheCallback) {
  for (float v : {0.0f, slider->ignoreBelowValue}) {
    Pull(v * TrackPixels());
    world.TouchUp(0, SliderCentre() - Vec2(0.0f, v * TrackPixels()));
    world.Step();
  }
  EXPECT_EQ(released, 2);
  EXPECT_NEAR(valueAtRelease, slider->ignoreBelowValue, 1e-4f);
  EXPECT_EQ(slider->Value(), 0.0f);
}

TEST_F(ShotControlsTest, ShowAndHidePlayTheirAnimationOnlyOnAChange) {
  engine::Animator* anim = slider->GetComponent<engine::Animator>();
  ASSERT_NE(anim, nullptr);
  slider->ShowSlider();  // shown already
  EXPECT_EQ(anim->currentClipName(), "");
  slider->HideSlider();
  EXPECT_EQ(anim->currentClipName(), slider->sliderHideClip);
  EXPECT_FALSE(slider->IsEnabled());
  slider->ShowSlider();
  // Three steps move the clip off time 0, so that a restart by the second call would show as a
  // drop back to 0.
  world.Step(3);
  const float into = anim->time();
  ASSERT_GT(into, 0.0f);
  slider->ShowSlider();
  EXPECT_EQ(anim->currentClipName(), slider->sliderShowClip);
  EXPECT_FLOAT_EQ(anim->time(), into) << "a second show does not restart it";
  EXPECT_TRUE(slider->IsEnabled());
}

class SliderOnALargeWindowTest : public ShotControlsTest {
 protected:
  static testsupport::World::Options Large() {
    testsupport::World::Options o;
    o.width = 2560;
    o.height = 1440;
    return o;
  }
  SliderOnALargeWindowTest() : ShotControlsTest(Large()) {}
};

TEST_F(SliderOnALargeWindowTest, OneTrackHeightIsMeasuredOnTheScreen) {
  ASSERT_NEAR(TrackPixels(), 880.0f, 0.5f);
  // 440 of 880 pixels is half the track. The slot is 440 canvas units high, so a slider that mixed
  // units with pixels would read 1 here.
  Pull(440.0f);
  EXPECT_NEAR(slider->Value(), 0.5f, 1e-3f);
}

// ---- Spin ----

class SpinControlsTest : public ShotControlsTest {
 protected:
  SpinKnob* pad = nullptr;
  void SetUp() override {
    ShotControlsTest::SetUp();
    pad = controls.spinKnob.get();
    // These tests start with the menu open; those that tap the spin button hide it first.
    controls.spinMenu->ShowMenu();
    world.Step();
  }
  Vec2 PadCentre() const { return ScreenRectOf(pad->bgImg).Center(); }
  float PadRadius() const { return ScreenRectOf(pad->bgImg).width * 0.5f; }
};

TEST_F(SpinControlsTest, TapsOnThePadGiveAPointOfTheUnitDisc) {
  struct Case {
    Vec2 offset;  // from the pad's centre, in pad radii
    Vec2 input;
  };
  // One over the square root of two: (0.95, 0.95) has length 1.34, and dividing by it gives 0.707
  // on both axes.
  const float d = 0.70710678f;
  const std::vector<Case> cases = {
      {{0.0f, 0.0f}, {0.0f, 0.0f}},   {{1.0f, 0.0f}, {1.0f, 0.0f}},  // the rim
      {{0.0f, -0.5f}, {0.0f, -0.5f}},                                // half way down: a draw
      {{0.95f, 0.95f}, {d, d}},  // in the square, outside the disc: back onto the rim
      {{-0.3f, 0.4f}, {-0.3f, 0.4f}},
  };
  for (const Case& c : cases) {
    world.Tap(PadCentre() + c.offset * PadRadius());
    EXPECT_NEAR(pad->Input().x, c.input.x, 1e-3f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(pad->Input().y, c.input.y, 1e-3f) << c.offset.x << "," << c.offset.y;
    EXPECT_LE(engine::Length(pad->Input()), 1.0f + 1e-5f);
  }
}

TEST_F(SpinControlsTest, MarkersSitMarginInsideTheRim) {
  pad->SetKnobPosition({1.0f, 0.0f});
  const Vec2 padSize = pad->bgImg->rectTransform()->size();
  // The margin is a share of the whole size, not of the radius: with 0.1 on a pad 200 wide the
  // marker would sit at 80, which is 20 short of the rim.
  EXPECT_NEAR(pad->knobImg->rectTransform()->anchoredPosition.x, padSize.x * (0.5f - pad->margin),
              1e-3f);
  SpinKnobButton* button = controls.spinButton.get();
  button->SetKnobPosition({0.0f, -1.0f});
  const Vec2 buttonSize = button->bgImg->rectTransform()->size();
  EXPECT_NEAR(button->knobImg->rectTransform()->anchoredPosition.y,
              -buttonSize.y * (0.5f - button->margin), 1e-3f);

  world.Tap(PadCentre() + Vec2(0.5f, 0.0f) * PadRadius());
  pad->Reset();
  EXPECT_EQ(pad->Input(), Vec2(0.0f));
  EXPECT_EQ(pad->knobImg->rectTransform()->anchoredPosition, Vec2(0.0f));
  EXPECT_EQ(pad->PointerId(), -1);
}

TEST_F(SpinControlsTest, PadReportsDragsAndReleasePanelAndButtonReportRelease) {
  std::vector<std::string> calls;
  pad->Pressed = [&] { calls.push_back("pad pressed"); };
  pad->Dragged = [&] { calls.push_back("pad dragged"); };
  pad->Released = [&] { calls.push_back("pad released"); };
  controls.spinMenu->Released = [&] { calls.push_back("panel released"); };
  controls.spinButton->Released = [&] { calls.push_back("button released"); };

  world.TouchDown(2, PadCentre());
  world.Step();
  EXPECT_EQ(pad->PointerId(), 2);
  world.TouchMove(2, PadCentre() + Vec2(10.0f, 0.0f));
  world.Step();
  world.TouchUp(2, PadCentre() + Vec2(10.0f, 0.0f));
  world.Step();
  EXPECT_EQ(pad->PointerId(), -1);
  world.Tap(PadCentre() + Vec2(0.0f, PadRadius() + 60.0f));  // on the panel, off the pad
  controls.spinMenu->HideMenu();
  world.Step();
  world.Tap(ScreenRectOf(controls.spinButton->bgImg).Center());
  // The press itself reports a drag before it reports pressed, so a handler for Dragged runs
  // first. Comparing the whole list also catches extra reports, such as one from HideMenu or from
  // the pad when the panel is tapped.
  EXPECT_EQ(calls, (std::vector<std::string>{"pad dragged", "pad pressed", "pad dragged",
                                             "pad released", "panel released", "button released"}));
}

TEST_F(SpinControlsTest, DisabledControlsIgnorePressesAndShowTheDisabledTint) {
  int reports = 0;
  pad->Dragged = [&] { ++reports; };
  controls.spinButton->Released = [&] { ++reports; };
  controls.spinMenu->Released = [&] { ++reports; };
  for (InteractableControl* c :
       std::vector<InteractableControl*>{pad, controls.spinButton.get(), controls.spinMenu.get()})
    c->SetInteraction(false);
  world.Tap(PadCentre() + Vec2(0.5f, 0.5f) * PadRadius());
  world.Tap(PadCentre() + Vec2(0.0f, PadRadius() + 60.0f));
  EXPECT_EQ(pad->Input(), Vec2(0.0f));
  EXPECT_EQ(pad->bgImg->tint, pad->disabledColor);
  EXPECT_EQ(pad->knobImg->tint, pad->disabledColor);
  controls.spinMenu->HideMenu();
  world.Step();
  world.Tap(ScreenRectOf(controls.spinButton->bgImg).Center());
  EXPECT_EQ(reports, 0);

  // Only the button is enabled again. The same tap that was ignored above now counts, which shows
  // the earlier silence came from the disabled state and not from a missed target.
  controls.spinButton->SetInteraction(true);
  EXPECT_EQ(controls.spinButton->bgImg->tint, controls.spinButton->normalColor);
  world.Tap(ScreenRectOf(controls.spinButton->bgImg).Center());
  EXPECT_EQ(reports, 1);
}

// ---- Stat bar ----

TEST(MeterTest, FillRoundsHalvesToEven) {
  struct Case {
    float amount;
    int points;
    int filled;
  };
  // Rounding halves up would give 3 for the first case and 1 for 0.1 of 5, so those two rows tell
  // the rules apart; 3.5 and 1.5 come out alike either way.
  const std::vector<Case> cases = {
      {0.5f, 5, 2},                 // 2.5 goes to the even 2
      {0.5f, 4, 2},  {0.7f, 5, 4},  // 3.5 goes to the even 4
      {0.3f, 5, 2},                 // 1.5 goes to 2
      {0.1f, 5, 0},                 // 0.5 goes to 0
      {0.61f, 5, 3}, {1.3f, 5, 5},  // clamped
      {-0.2f, 5, 0}, {1.0f, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Meter::FilledPoints(c.amount, c.points), c.filled) << c.amount << " of " << c.points;
}

TEST(MeterTest, FilledPointsShowTheFilledSprite) {
  testsupport::World world;
  Meter* meter = nullptr;
  world.Build([&] {
    engine::SceneObject& canvas = ui::Canvas("Canvas");
    meter = &canvas.AddComponent<Meter>();
    for (int i = 0; i < 5; ++i)
      meter->pointImages.emplace_back(
          &ui::Panel(canvas, "Point", {0.5f, 0.5f}, {i * 20.0f, 0.0f}, {16.0f, 16.0f}));
    meter->pointSpriteEmpty = engine::Art::Load("controls/spin_ball.svg");
    meter->pointSpriteFilled = engine::Art::Load("controls/spin_marker.svg");
  });
  meter->SetFillAmount(0.5f);
  std::vector<bool> filled;
  for (const auto& point : meter->pointImages)
    filled.push_back(point->sprite == meter->pointSpriteFilled);
  // Half of five points is 2.5, which rounds to 2, and points light from the first on.
  EXPECT_EQ(filled, (std::vector<bool>{true, true, false, false, false}));
  meter->SetFillAmount(1.3f);
  for (const auto& point : meter->pointImages) EXPECT_EQ(point->sprite, meter->pointSpriteFilled);
}

}  // namespace
