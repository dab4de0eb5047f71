/*
 * Judges the cricket data reader by its error text, which must be empty for the shipped file and
 * telling for a broken one. Some bad files are made by one text replacement in the shipped file;
 * the window rules are tried on small texts completed from a common head, so those cases do not
 * depend on the shipped data.
 */
#include <gtest/gtest.h>

#include "cricket/BallDataFile.h"
#include "platform/core/Assets.h"

namespace {

using cricket::BallDataFile;

std::string ShippedText() {
  std::string text;
  // ASSERT needs a function that returns void, so a failed read is recorded here and the test goes
  // on.
  EXPECT_TRUE(engine::ReadAssetText("data/cricket_balls.json", text));
  return text;
}

// The shipped file: every hit type has its flight, and every delivery's windows leave its runs
// time to be told before the ball ends.
TEST(BallData, TheShippedFileIsGood) {
  BallDataFile data = BallDataFile::Load();
  ASSERT_TRUE(data.error.empty()) << data.error;
  EXPECT_EQ(data.hits.size(), size_t(cricket::kHitFlightCount));
  EXPECT_GE(data.pitches.size(), 4u);
  for (const auto& p : data.pitches) EXPECT_FALSE(p.strikeTimes.empty()) << p.name;
}

// A file that breaks a rule says where and what; the game gets no half-read data.
TEST(BallData, BadFilesSayWhereAndWhat) {
  const std::string good = ShippedText();
  struct Case {
    std::string from, to, says;
  };
  // Each "from" must match the shipped file to the character, spaces and line breaks included, so
  // reformatting that file stops this test at the search below.
  const Case cases[] = {
      {"\"battingPoint\"", "\"battingPlace\"", "unknown key \"battingPlace\""},
      {"\"hitsWicketAtTime\": 1.0,", "", "deliveries[0]: missing key \"hitsWicketAtTime\""},
      {"\"swing\": \"Right\"", "\"swing\": \"Up\"",
       "swing: must be \"Either\", \"Left\" or \"Right\""},
      {"\"hit\": \"outRight\"", "\"hit\": \"outBack\"", "\"outBack\" is not a hit type"},
      {"\"type\": \"outLeft2\"", "\"type\": \"outLeft\"", "a second flight for outLeft"},
      {"\"hitsWicket\": false", "\"hitsWicket\": 0", "hitsWicket: must be true or false"},
      {"{\n \"battingPoint\"", "[{\n \"battingPoint\"", ""},
  };
  for (const Case& c : cases) {
    std::string text = good;
    const auto at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    BallDataFile data = BallDataFile::Parse(text);
    EXPECT_FALSE(data.error.empty()) << c.from;
    EXPECT_NE(data.error.find(c.says), std::string::npos) << data.error;
    EXPECT_TRUE(data.pitches.empty());
    EXPECT_TRUE(data.hits.empty());
  }
}

// Windows that would credit runs after the ball ended, or after the stumps were broken.
TEST(BallData, WindowsEndInTime) {
  // The head leaves the delivery, the list and the outer object open; the rest must supply the
  // last three keys and close all of them. Its hits are empty, so each text is faulty anyway and
  // the message has to be checked, not just the presence of an error.
  const std::string head =
      R"({"battingPoint": [0, 0.7, 1.3], "hits": [], "deliveries": [{"name": "d",
      "ballOrigin": [0, 2, 19], "ballVelocity": [0, 0, -25], "ballForce": [0, 0, 0],)";
  struct Case {
    std::string rest, says;
  };
  // A window to 1.2 s passes the 0.95 s limit; one to 0.75 s outlasts stumps hit at 0.7 s; 3.5 s
  // lies past the ball's three seconds; the last has good times but no hit.
  const Case cases[] = {
      {R"("hitsWicket": false, "hitsWicketAtTime": 1.0, "strikeTimes": [{"from": 0.9, "to": 1.2, "swing": "Left", "hit": "sixLeftBack"}]}]})",
       "a window must end by 0.95 s"},
      {R"("hitsWicket": true, "hitsWicketAtTime": 0.7, "strikeTimes": [{"from": 0.6, "to": 0.75, "swing": "Left", "hit": "sixLeftBack"}]}]})",
       "must end before hitsWicketAtTime"},
      {R"("hitsWicket": true, "hitsWicketAtTime": 3.5, "strikeTimes": []}]})",
       "inside the ball's three seconds"},
      {R"("hitsWicket": false, "hitsWicketAtTime": 1.0, "strikeTimes": [{"from": 0.6, "to": 0.7, "swing": "Left", "hit": "NONE"}]}]})",
       "a window must lead to a hit"},
  };
  for (const Case& c : cases) {
    BallDataFile data = BallDataFile::Parse(head + c.rest);
    EXPECT_NE(data.error.find(c.says), std::string::npos) << data.error;
  }
  // A delivery without windows breaks no window rule, so the reader gets as far as the empty hits.
  EXPECT_NE(BallDataFile::Parse(
                head + R"("hitsWicket": false, "hitsWicketAtTime": 1.0, "strikeTimes": []}]})")
                .error.find("no flight for sixRightBack"),
            std::string::npos);
}

}  // namespace
