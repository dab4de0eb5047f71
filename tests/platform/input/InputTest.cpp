#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;

// What finger 0 reports this frame: its phase, or "none".
std::string Phase() {
  for (const engine::Touch& t : Input::touches())
    if (t.fingerId == 0) {
      switch (t.phase) {
        case TouchPhase::Began:
          return "began";
        case TouchPhase::Moved:
          return "moved";
        case TouchPhase::Stationary:
          return "held";
        case TouchPhase::Ended:
          return "ended";
        case TouchPhase::Canceled:
          return "canceled";
      }
    }
  return "none";
}

// A finger's events, each frame's list delivered after that frame begins; what the finger
// reports frame by frame.
std::vector<std::string> Frames(const std::vector<std::vector<char>>& frames) {
  Input::Reset();
  std::vector<std::string> seen;
  for (const std::vector<char>& events : frames) {
    Input::BeginFrame();
    for (char e : events) {
      if (e == 'd') Input::FingerDown(0, Vec2(10.0f, 20.0f));
      if (e == 'm') Input::FingerMove(0, Vec2(15.0f, 20.0f));
      if (e == 'u') Input::FingerUp(0, Vec2(30.0f, 40.0f));
      if (e == 'c') Input::FingerCancel(0);
    }
    seen.push_back(Phase());
  }
  return seen;
}

using Seen = std::vector<std::string>;

// A finger that lands and lifts within one frame is a press in that frame and a release in the
// next, so whatever waits for a press sees it; slower fingers are reported as they come.
TEST(Input, EachPressAndReleaseIsReportedInItsOwnFrame) {
  struct Case {
    const char* what;
    std::vector<std::vector<char>> frames;
    Seen expected;
  };
  const Case cases[] = {
      {"a tap over two frames", {{'d'}, {'u'}, {}}, {"began", "ended", "none"}},
      {"a tap within one frame", {{'d', 'u'}, {}, {}}, {"began", "ended", "none"}},
      {"a tap with a move within one frame", {{'d', 'm', 'u'}, {}, {}}, {"began", "ended", "none"}},
      {"down, up and down again within one frame", {{'d', 'u', 'd'}, {}}, {"began", "held"}},
      {"a quick tap, then the next a frame later",
       {{'d', 'u'}, {'d', 'u'}, {}, {}},
       {"began", "began", "ended", "none"}},
      {"a quick tap cancelled within its frame", {{'d', 'u', 'c'}, {}}, {"canceled", "none"}},
      {"held, moved and lifted",
       {{'d'}, {}, {'m'}, {'u'}, {}},
       {"began", "held", "moved", "ended", "none"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Frames(c.frames), c.expected) << c.what;
}

// The release of a quick tap comes where the finger lifted.
TEST(Input, AQuickTapIsReleasedWhereTheFingerLifted) {
  Input::Reset();
  Input::BeginFrame();
  Input::FingerDown(0, Vec2(10.0f, 20.0f));
  Input::FingerUp(0, Vec2(30.0f, 40.0f));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0)->position, Vec2(10.0f, 20.0f));
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0)->position, Vec2(30.0f, 40.0f));
  EXPECT_EQ(Input::GetTouch(0)->deltaPosition, Vec2(20.0f, 20.0f));
  Input::Reset();
}

}  // namespace
