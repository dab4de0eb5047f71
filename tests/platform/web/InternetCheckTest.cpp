/*
 * Tests the internet check and the web request against small local servers, so no outside network
 * is needed. Settings are read from data and refused with a logged reason when they are faulty.
 * Check then steps the sequence frame by frame and records the answer and how long it took. The
 * cases cover an answer, quick failures and a silent server, and the last test reads a request
 * directly to see its body cut at a limit.
 */
#include "platform/web/InternetCheck.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/FieldReader.h"
#include "platform/web/WebRequest.h"
#include "support/LocalWebServer.h"
#include "support/TestPorts.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;
using testsupport::ClosedPort;
using LocalServer = testsupport::LocalWebServer;

struct Verdict {
  // Empty until the callback has run, so a check that never answered can be told from one that
  // answered false.
  std::optional<bool> reached;
  double seconds = 0;
};

// Runs the check as the game does, a frame at a time, until its callback has been called.
Verdict Check(const std::string& url) {
  // Only the address is replaced, so the time limit under test is the one from the settings file.
  InternetCheckSettings s = InternetCheckSettings::Load();
  s.url = url;
  Verdict v;
  int calls = 0;
  SequenceRunner runner;
  const auto start = Clock::now();
  runner.Start(CheckInternet(s, [&](bool ok) {
    v.reached = ok;
    ++calls;
  }));
  // The 15 seconds are a guard well beyond the check's own limit. If they run out, reached stays
  // empty and the caller's assertion fails instead of the test hanging.
  while (!v.reached && Clock::now() - start < std::chrono::seconds(15)) {
    runner.ResumeUpdate();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  v.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // A few more frames after the answer give a second callback the chance to show itself.
  for (int i = 0; i < 3; ++i) runner.ResumeUpdate();
  EXPECT_LE(calls, 1) << "the callback runs once";
  return v;
}

TEST(InternetCheck, TheSettingsComeFromTheDataFileWithAFiveSecondLimit) {
  // The log is emptied first so that a line naming the file can only come from the load that
  // follows.
  Log::ClearRecent();
  InternetCheckSettings s = InternetCheckSettings::Load();
  for (const std::string& line : Log::Recent())
    EXPECT_EQ(line.find("network.json"), std::string::npos) << "the shipped file is sound: " << line;
  EXPECT_EQ(s.timeLimit, std::chrono::milliseconds(5000));
  EXPECT_TRUE(s.url.starts_with("https://")) << s.url;
}

// A settings file wrong in any key is turned down whole with a line naming the key, so a typo
// cannot turn the check into one that never answers or always fails.
TEST(InternetCheck, ASettingsFileWithAnyFaultIsTurnedDownAndSaysWhy) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // Each text is valid JSON, so it parses and is refused only when its fields are read. The last
  // one misspells a key, and the log has to name the misspelt key itself.
  const Case cases[] = {
      {R"({"internetCheckUrl": "https://example.com/", "internetCheckSeconds": "5"})",
       "\"internetCheckSeconds\" should be a number"},
      {R"({"internetCheckUrl": "https://example.com/", "internetCheckSeconds": 0})",
       "more than 0 and at most 30"},
      {R"({"internetCheckUrl": "https://example.com/", "internetCheckSeconds": 600})",
       "more than 0 and at most 30"},
      {R"({"internetCheckUrl": "example.com", "internetCheckSeconds": 5})",
       "not an http:// or https:// address"},
      {R"({"internetCheckSeconds": 5})", "\"internetCheckUrl\" is missing"},
      {R"({"internetCheckUrl": "https://example.com/", "internetCheckSecs": 5})",
       "internetCheckSecs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Log::ClearRecent();
    DataDocument document = ParseData(c.text);
    ASSERT_TRUE(document);
    EXPECT_FALSE(ReadData<InternetCheckSettings>(*document.root, "network.json",
                                                 &InternetCheckSettings::Read));
    bool named = false;
    for (const std::string& line : Log::Recent())
      named = named || line.find(c.problem) != std::string::npos;
    EXPECT_TRUE(named);
  }
  // A fraction of a second is kept, 2.5 becoming 2500 milliseconds, and plain http is accepted as
  // well as https.
  DataDocument good =
      ParseData(R"({"internetCheckUrl": "http://127.0.0.1:9/", "internetCheckSeconds": 2.5})");
  auto read =
      ReadData<InternetCheckSettings>(*good.root, "network.json", &InternetCheckSettings::Read);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->url, "http://127.0.0.1:9/");
  EXPECT_EQ(read->timeLimit, std::chrono::milliseconds(2500));
}

TEST(InternetCheck, AnAnsweredRequestReportsTrueAndAnyFailureFalse) {
  LocalServer ok("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
  LocalServer broken(
      "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  struct Case {
    std::string name, url;
    bool reached;
  };
  const Case cases[] = {
      {"answered", ok.url(), true},
      {"server error", broken.url(), false},
      {"closed port", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", false},
      {"not a web address", "file:///etc/passwd", false},
  };
  for (const Case& c : cases) {
    Verdict v = Check(c.url);
    ASSERT_TRUE(v.reached.has_value()) << c.name;
    EXPECT_EQ(*v.reached, c.reached) << c.name;
    // Two seconds is well under the five second limit, so a failure that was merely waited out
    // would not pass.
    EXPECT_LT(v.seconds, 2.0) << c.name << " needs no waiting for the limit";
  }
}

TEST(InternetCheck, AServerThatNeverAnswersCountsAsNoInternetOnceTheLimitHasPassed) {
  // Given no response text, this server leaves the request open, so only the time limit can end
  // the check.
  LocalServer silent(std::nullopt);
  Verdict v = Check(silent.url());
  ASSERT_TRUE(v.reached.has_value()) << "the check ended";
  EXPECT_FALSE(*v.reached);
  // The range leaves room around five seconds for timer and frame delays, yet rules out an early
  // failure.
  EXPECT_GE(v.seconds, 4.5);
  EXPECT_LE(v.seconds, 6.5);
}

TEST(WebRequest, TheBodyIsKeptUpToItsLimit) {
  LocalServer big("HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\n0123456789");
  // The last argument caps the body at 4 bytes. A longer body is cut and the request still
  // succeeds, so "0123456789" is kept as "0123" with status 200.
  auto r = WebRequest::Get(big.url(), std::chrono::milliseconds(3000), 4);
  // The wait outlasts the request's own 3 seconds, so a slow request can end by itself and give
  // its error to the message below.
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (!r->done() && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(r->succeeded()) << r->result().error;
  EXPECT_EQ(r->result().status, 200);
  EXPECT_EQ(r->result().body, "0123");
}

}  // namespace
