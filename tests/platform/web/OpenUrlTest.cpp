#include "platform/web/OpenUrl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"

namespace {

namespace fs = std::filesystem;

TEST(OpenUrl, OnlyHttpAndHttpsAddressesAreOpenable) {
  struct Case {
    const char* url;
    bool openable;
  };
  const Case cases[] = {
      {"http://example.com", true},
      {"https://example.com/path?q=1&r=2#top", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"https://store.example.com/search?q=baize+games", true},
      {"", false},
      {"http://", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https://?q=1", false},
      {"ftp://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"httpx://example.com", false},
      {"example.com", false},
      {"//example.com", false},
      {" https://example.com", false},
      {"https://exa mple.com", false},
      {"https://example.com\n--help", false},
      {"https://example.com\t", false},
      {"https://example.com/\x7f", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::IsOpenableUrl(c.url), c.openable) << '"' << c.url << '"';
}

// A stand-in for the system opener, first on the path: it writes down the arguments it was
// given, then waits to be released, so a test can see that the game did not wait for it.
class FakeOpener : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    dir = fs::temp_directory_path() / ("baize-open-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\n"
                          << "cd '" << dir.string() << "' || exit 1\n"
                          << "printf '%s\\n' \"$#\" > args.tmp\n"
                          << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> args.tmp; done\n"
                          << "mv args.tmp args\n"
                          << "while [ ! -e release ]; do sleep 0.02; done\n"
                          << ": > done\n";
    fs::permissions(script, fs::perms::owner_all);
    if (const char* path = std::getenv("PATH")) savedPath = path;
    setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);
    savedOptions = engine::LaunchOptions::Current();
    engine::LaunchOptions::Current().headless = false;
    engine::Log::ClearRecent();
  }
  void TearDown() override {
    std::ofstream(dir / "release");
    if (fs::exists(dir / "args")) WaitFor("done");
    setenv("PATH", savedPath.c_str(), 1);
    engine::LaunchOptions::Current() = savedOptions;
    fs::remove_all(dir);
  }

  // Waits for the opener to leave `name` behind (generously: this is no speed test).
  bool WaitFor(const std::string& name) {
    for (int i = 0; i < 1000; ++i) {
      if (fs::exists(dir / name)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::vector<std::string> Arguments() {
    std::ifstream in(dir / "args");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  bool Logged(const std::string& part) {
    for (const std::string& line : engine::Log::Recent())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  fs::path dir;
  std::string savedPath;
  engine::LaunchOptions savedOptions;
};

// Characters a shell would act on reach the opener untouched, as one argument, and the game
// goes on while the opener still runs.
TEST_F(FakeOpener, TheAddressIsOneArgumentOfTheOpenerWhichIsNotWaitedFor) {
  const std::string url = "https://example.com/a;b&c|d$(touch${IFS}x)`e`'f'\"g\"";
  ASSERT_TRUE(engine::IsOpenableUrl(url));
  ASSERT_TRUE(engine::OpenUrl(url));
  ASSERT_TRUE(WaitFor("args"));
  EXPECT_EQ(Arguments(), (std::vector<std::string>{"1", url}));
  EXPECT_FALSE(fs::exists(dir / "done"));
  EXPECT_FALSE(fs::exists(dir / "x"));
}

TEST_F(FakeOpener, RefusedAddressesStartNothing) {
  for (const char* url : {"", "file:///etc/passwd", "ftp://example.com", "javascript:alert(1)"}) {
    EXPECT_FALSE(engine::OpenUrl(url)) << url;
  }
  EXPECT_TRUE(Logged("only http and https"));
  EXPECT_TRUE(engine::OpenUrl("https://example.com/after"));  // the opener was there all along
  ASSERT_TRUE(WaitFor("args"));
  EXPECT_EQ(Arguments(), (std::vector<std::string>{"1", "https://example.com/after"}));
}

// Headless, by the launch options or by an engine without a window, nothing is started.
TEST_F(FakeOpener, AHeadlessRunOnlyLogs) {
  engine::LaunchOptions::Current().headless = true;
  EXPECT_FALSE(engine::OpenUrl("https://example.com/one"));
  engine::LaunchOptions::Current().headless = false;
  {
    engine::Engine windowless(nullptr);
    ASSERT_TRUE(windowless.headless());
    EXPECT_FALSE(engine::OpenUrl("https://example.com/two"));
  }
  EXPECT_TRUE(Logged("https://example.com/one"));
  EXPECT_TRUE(Logged("https://example.com/two"));
  // Had either started the opener, its arguments would be the first it wrote down.
  EXPECT_TRUE(engine::OpenUrl("https://example.com/three"));
  ASSERT_TRUE(WaitFor("args"));
  EXPECT_EQ(Arguments(), (std::vector<std::string>{"1", "https://example.com/three"}));
}

}  // namespace
