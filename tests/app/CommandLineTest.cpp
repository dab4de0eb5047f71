/*
 * Checks how a list of argument strings becomes an engine::LaunchOptions or a message, and holds
 * the flag list in README.md to the one the help prints. ParseCommandLine fills the options it is
 * given and returns an outcome (Run, Help or Error) with a message, so the tests look at the
 * outcome first and at the fields or the text after it. The README check passes both texts through
 * FlagColumn and compares the two sets in both directions.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "app/CommandLine.h"

using app::ParseCommandLine;
using app::ParseOutcome;

TEST(CommandLine, ReadsEveryFlag) {
  engine::LaunchOptions o;
  // Both spellings are mixed on purpose: "--seed=7" carries its value after an equals sign,
  // "--data-dir" takes the next argument. Values differ from flag to flag, so one stored in the
  // wrong field shows up.
  auto r = ParseCommandLine(
      {"--scene", "Game_Local", "--autoplay", "--seed=7", "--data-dir", "/tmp/x", "--max-seconds",
       "3600", "--log-events", "--screenshot", "a.png", "--screenshot-after=2.5", "--size",
       "2340x1080", "--broadcast-address", "127.255.255.255", "--broadcast-port", "47001",
       "--online", "--relay", "127.0.0.2:9000", "--internet-check", "http://127.0.0.1:8080/",
       "--store-answer", "decline", "--lan", "join", "--connect", "10.1.2.3", "--port", "7790",
       "--ai-level", "pro", "--autoplay-level", "club"},
      o);
  ASSERT_EQ(r.outcome, ParseOutcome::Run) << r.message;
  EXPECT_TRUE(o.autoplay && o.logEvents && o.seedGiven);
  EXPECT_EQ(o.scene, "Game_Local");
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.maxSeconds, 3600.0);
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.screenshotAfter, 2.5);
  EXPECT_EQ(o.windowWidth, 2340);
  EXPECT_EQ(o.windowHeight, 1080);
  EXPECT_EQ(o.broadcastAddress, "127.255.255.255");
  EXPECT_EQ(o.broadcastPort, 47001);
  EXPECT_TRUE(o.online);
  EXPECT_EQ(o.relayAddress, "127.0.0.2:9000");
  EXPECT_EQ(o.internetCheckUrl, "http://127.0.0.1:8080/");
  EXPECT_EQ(o.storeAnswer, "decline");
  EXPECT_EQ(o.lan, "join");
  EXPECT_EQ(o.connectAddress, "10.1.2.3");
  EXPECT_EQ(o.port, 7790);
  EXPECT_EQ(o.aiLevel, "pro");
  EXPECT_EQ(o.autoplayLevel, "club");
  // Needs its own options and its own parse, because --headless together with --screenshot is
  // refused, as the last bad-input case shows.
  engine::LaunchOptions headless;
  ASSERT_EQ(ParseCommandLine({"--headless"}, headless).outcome, ParseOutcome::Run);
  EXPECT_TRUE(headless.headless);
}

TEST(CommandLine, BadInputIsAnErrorWithAClearMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  // Some cases sit on an edge. "nan" compares false with every number, so a plain "not above zero"
  // test has to be written to catch it. Ports 0 and 70000 lie on either side of the range 1 to
  // 65535, and "Pro" shows that level names are case-sensitive.
  for (const Case& c : std::vector<Case>{
           {{"--frobnicate"}, "--frobnicate"},
           {{"--seed", "-3"}, "--seed"},
           {{"--seed", "abc"}, "abc"},
           {{"--max-seconds", "0"}, "--max-seconds"},
           {{"--max-seconds", "nan"}, "--max-seconds"},
           {{"--scene"}, "needs a value"},
           {{"--headless=yes"}, "takes no value"},
           {{"--size", "12x"}, "--size"},
           {{"--broadcast-address", "256.1.1.1"}, "--broadcast-address"},
           {{"--broadcast-address", "10.0.0"}, "'10.0.0'"},
           {{"--broadcast-port", "0"}, "--broadcast-port needs a port"},
           {{"--broadcast-port", "7x"}, "'7x'"},
           {{"--relay", "127.0.0.1"}, "--relay needs HOST:PORT"},
           {{"--relay", "127.0.0.1:0"}, "'127.0.0.1:0'"},
           {{"--internet-check", "ftp://example.com/"}, "--internet-check"},
           {{"--store-answer", "maybe"}, "ask, approve, decline or fail, not 'maybe'"},
           {{"stray"}, "unknown option 'stray'"},
           {{"--scene", "Nowhere"}, "unknown scene 'Nowhere'; scenes: Launch, MainMenu"},
           {{"--lan", "peer"}, "--lan needs host or join"},
           {{"--port", "0"}, "--port"},
           {{"--port", "70000"}, "'70000'"},
           {{"--connect", "somewhere"}, "--connect"},
           {{"--ai-level", "grandmaster"},
            "--ai-level needs a level (beginner, club, pro), not 'grandmaster'"},
           {{"--autoplay-level", "Pro"}, "--autoplay-level needs a level (beginner, club, pro)"},
           {{"--headless", "--screenshot", "a.png"}, "cannot be used with --headless"}}) {
    engine::LaunchOptions o;
    auto r = ParseCommandLine(c.args, o);
    EXPECT_EQ(r.outcome, ParseOutcome::Error) << c.args[0];
    // A substring is enough, so the wording around it may change, but the flag, value or hint
    // named by the case must stay in the message.
    EXPECT_NE(r.message.find(c.mentions), std::string::npos) << r.message;
  }
}

TEST(CommandLine, ARepeatedFlagTakesTheLastValue) {
  engine::LaunchOptions o;
  // The two spellings share one setting: "--seed 1" is stored first and "--seed=2" replaces it.
  ASSERT_EQ(ParseCommandLine({"--seed", "1", "--seed=2"}, o).outcome, ParseOutcome::Run);
  EXPECT_EQ(o.seed, 2u);
}

TEST(CommandLine, HelpListsEveryFlag) {
  engine::LaunchOptions o;
  auto r = ParseCommandLine({"--help"}, o);
  ASSERT_EQ(r.outcome, ParseOutcome::Help);
  EXPECT_EQ(ParseCommandLine({"-h"}, o).message, r.message);
  for (const char* flag : {"--headless", "--scene", "--autoplay", "--seed", "--data-dir",
                           "--max-seconds", "--log-events", "--screenshot", "--screenshot-after",
                           "--store-answer"})
    EXPECT_NE(r.message.find(flag), std::string::npos) << flag;
}

namespace {

// The left column of a flag list ("--seed N"): lines that start with two spaces and a dash.
std::set<std::string> FlagColumn(std::istream& in, const std::string& from, const std::string& to) {
  std::set<std::string> flags;
  // An empty `from` means there is no heading to wait for, so the whole text is read.
  bool inside = from.empty();
  for (std::string line; std::getline(in, line);) {
    // The heading opens the section, and `to` counts only once inside, so an earlier line that
    // starts like `to` does not end the search.
    if (!from.empty() && line.rfind(from, 0) == 0)
      inside = true;
    else if (inside && !to.empty() && line.rfind(to, 0) == 0)
      break;
    if (!inside || line.rfind("  -", 0) != 0) continue;
    // The column ends at the first double space after the indent. In "  --seed N  text" that is
    // position 10, so 10 - 2 = 8 characters, "--seed N", are kept. Without a double space the
    // count becomes huge and substr stops at the end of the line.
    std::string left = line.substr(2, line.find("  ", 2) - 2);
    flags.insert(left);
  }
  return flags;
}

}  // namespace

TEST(CommandLine, ReadmeListsExactlyTheFlagsOfHelp) {
  std::istringstream help(app::HelpText());
  std::set<std::string> fromHelp = FlagColumn(help, "", "");
  // The two literals are joined by the compiler, so BAIZE_SOURCE_DIR has to be defined as a quoted
  // string.
  std::ifstream readme(BAIZE_SOURCE_DIR "/README.md");
  ASSERT_TRUE(readme) << "README.md not found";
  std::set<std::string> fromReadme = FlagColumn(readme, "## Command line", "Exit status");
  // Guards the loops below: with an empty set the first one would pass without comparing anything.
  ASSERT_GT(fromHelp.size(), 5u);
  // The entries are whole left columns, so the value placeholder must match too, not just the
  // flag's name.
  for (const std::string& f : fromHelp)
    EXPECT_TRUE(fromReadme.count(f))
        << "README.md, section '## Command line': add the line '  " << f
        << "   <what it does>' to the flag list (copy it from `build/baize --help`)";
  for (const std::string& f : fromReadme)
    EXPECT_TRUE(fromHelp.count(f))
        << "README.md, section '## Command line' lists '" << f
        << "', which `baize --help` does not: remove the line, or declare the flag in "
           "src/app/CommandLine.cpp";
}
