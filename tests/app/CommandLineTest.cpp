#include <gtest/gtest.h>

#include "app/CommandLine.h"

using app::ParseCommandLine;
using app::ParseOutcome;

TEST(CommandLine, ReadsEveryFlag) {
  engine::LaunchOptions o;
  auto r =
      ParseCommandLine({"--headless", "--scene", "Game_Local", "--autoplay", "--seed=7",
                        "--data-dir", "/tmp/x", "--max-seconds", "3600", "--log-events",
                        "--screenshot", "a.png", "--screenshot-after=2.5", "--size", "2340x1080"},
                       o);
  ASSERT_EQ(r.outcome, ParseOutcome::Run) << r.message;
  EXPECT_TRUE(o.headless && o.autoplay && o.logEvents && o.seedGiven);
  EXPECT_EQ(o.scene, "Game_Local");
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.maxSeconds, 3600.0);
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.screenshotAfter, 2.5);
  EXPECT_EQ(o.windowWidth, 2340);
  EXPECT_EQ(o.windowHeight, 1080);
}

TEST(CommandLine, BadInputIsAnErrorWithAClearMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  for (const Case& c : std::vector<Case>{{{"--frobnicate"}, "--frobnicate"},
                                         {{"--seed", "-3"}, "--seed"},
                                         {{"--seed", "abc"}, "abc"},
                                         {{"--max-seconds", "0"}, "--max-seconds"},
                                         {{"--max-seconds", "nan"}, "--max-seconds"},
                                         {{"--scene"}, "needs a value"},
                                         {{"--headless=yes"}, "takes no value"},
                                         {{"--size", "12x"}, "--size"}}) {
    engine::LaunchOptions o;
    auto r = ParseCommandLine(c.args, o);
    EXPECT_EQ(r.outcome, ParseOutcome::Error) << c.args[0];
    EXPECT_NE(r.message.find(c.mentions), std::string::npos) << r.message;
  }
}

TEST(CommandLine, HelpListsEveryFlag) {
  engine::LaunchOptions o;
  auto r = ParseCommandLine({"--help"}, o);
  ASSERT_EQ(r.outcome, ParseOutcome::Help);
  for (const char* flag : {"--headless", "--scene", "--autoplay", "--seed", "--data-dir",
                           "--max-seconds", "--log-events", "--screenshot", "--screenshot-after"})
    EXPECT_NE(r.message.find(flag), std::string::npos) << flag;
}
