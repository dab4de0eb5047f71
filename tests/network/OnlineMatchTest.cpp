// Whole online matches between two headless game processes, the computer playing each device's
// turns, found through the relay's match making: the first device lists nothing and creates a
// match, the second lists it and joins. Then what a dropped connection decides after the break:
// the side that still reaches the internet wins (checked against a web server
// of the test's own, a closed port and a server that never answers).
#include <gtest/gtest.h>

#include <csignal>

#include "RelaySession.h"
#include "platform/data/JsonData.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/LocalWebServer.h"
#include "support/TestPorts.h"

namespace {

using namespace relaytest;

// Upper bounds only, so that a slow (sanitised, shared) machine still passes; a match that works
// takes seconds.
constexpr double kMatchSeconds = 150;
constexpr double kStepSeconds = 60;
constexpr float kPrize = 50.0f;
constexpr double kCheckLimitSeconds = 5;

// Headless devices play many times faster than real time, so they send many times the packets a
// second a phone does; the relays of these tests let them.
std::vector<std::string> FastPeers(std::vector<std::string> more = {}) {
  std::vector<std::string> args{"--packets-per-second", "10000000", "--packet-burst", "10000000"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

float FirstProfileBalance() {
  engine::DataDocument doc = engine::LoadAssetData("data/startup.json");
  return doc ? doc.root->GetFloat("initialCoinBalance", 0.0f) : -1.0f;
}

// One device: the game, started straight into an online match (as the main menu's online option)
// on a data folder of its own.
class Device {
 public:
  Device(const fs::path& work, const std::string& role, const std::string& relay,
         const std::string& internetCheck, unsigned seed, const std::string& maxSeconds)
      : data_(work / (role + "-data")),
        process_(std::make_unique<Process>(
            std::vector<std::string>{BAIZE_EXE, "--headless", "--online", "--autoplay",
                                     "--log-events", "--max-seconds", maxSeconds, "--seed",
                                     std::to_string(seed), "--data-dir", data_.string(), "--relay",
                                     relay, "--internet-check", internetCheck},
            work / (role + ".log"))) {}

  Process& process() { return *process_; }
  bool Logged(const std::string& text, double seconds) {
    return WaitForLog(*process_, text, seconds);
  }
  // The layer's line for a connection that ended: the host's to its client, or the client's to
  // its host.
  bool LoggedConnectionEnded(double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      for (const std::string& line : Lines("["))
        if (line.find("net: ") != std::string::npos && line.ends_with(" ended")) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // A phone that vanishes: no goodbye to the relay.
  void Drop() {
    if (process_->Running()) kill(process_->pid(), SIGKILL);
  }
  // Waits for the game to end by itself; answers its exit status (-1 when it had to be stopped).
  int Finish(double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (process_->Running() && Clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return process_->Stop();
  }
  void Stop() { process_->Stop(); }

  // What the screen told, in order: the toasts, and the winner's name or a draw.
  std::vector<std::string> Toasts() const { return Lines("toast: "); }
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> out;
    std::istringstream in(process_->Log());
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
  }
  // Read once the game has stopped: what its profile holds.
  float Coins() const { return Store()->GetFloat("CoinBalance", -1.0f); }
  std::string Name() const { return Store()->GetString("PlayerName"); }
  std::string Transcript() const { return process_->Log(); }

 private:
  std::unique_ptr<engine::PreferenceStore> Store() const {
    return engine::PreferenceStore::OpenFile(data_.string());
  }
  fs::path data_;
  std::unique_ptr<Process> process_;
};

std::string Tail(const std::string& log, std::size_t lines = 25) {
  std::size_t at = log.size();
  for (std::size_t n = 0; n <= lines && at != std::string::npos && at > 0; ++n)
    at = log.rfind('\n', at - 1);
  return at == std::string::npos ? log : log.substr(at + 1);
}

// Two devices meet through the match making of `first` and `second` (one relay, or two sharing a
// directory): the first finds no match and creates one, the second finds it and joins.
struct Meeting {
  fs::path work = TempDir("online");
  std::string checkUrl;
  std::unique_ptr<Device> host, client;

  // The relay the host searched through, for a third device of the test to ask.
  std::optional<engine::MatchMakerClient::Settings> relay;

  Meeting(const std::string& first, const std::string& second, const std::string& internetCheck,
          unsigned seed, const std::string& maxSeconds = "100000")
      : checkUrl(internetCheck) {
    if (auto at = engine::relay::ParseHostPort(first)) {
      engine::MatchMakerClient::Settings settings;
      settings.relayHost = at->host;
      settings.relayPort = at->port;
      relay = settings;
    }
    host = std::make_unique<Device>(work, "host", first, internetCheck, seed, maxSeconds);
    if (!Step(*host, "the relay lists 0 open matches") || !Step(*host, "net: created match"))
      return;
    client = std::make_unique<Device>(work, "client", second, internetCheck, seed + 1000,
                                      maxSeconds);
    met = Step(*client, "the relay lists 1 open matches") && Step(*client, "net: joined match");
  }
  // Whether the two met: the first created the match and the second joined it.
  bool met = false;
  static bool Step(Device& device, const std::string& line) {
    const bool seen = device.Logged(line, kStepSeconds);
    EXPECT_TRUE(seen) << "never logged '" << line << "':\n" << Tail(device.Transcript());
    return seen;
  }
  ~Meeting() {
    host.reset();
    client.reset();
    std::error_code ec;
    fs::remove_all(work, ec);
  }
};

std::string NoInternet() {
  return "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort()) + "/";
}

// Played to the end: both devices tell the same match, and only the winner is paid.
void ExpectWholeMatch(Meeting& m) {
  ASSERT_TRUE(m.met);
  Device& host = *m.host;
  Device& client = *m.client;
  ASSERT_TRUE(host.Logged(" wins!", kMatchSeconds)) << Tail(host.Transcript());
  ASSERT_TRUE(client.Logged(" wins!", kMatchSeconds)) << Tail(client.Transcript());
  EXPECT_EQ(client.Finish(kStepSeconds), 0) << "the game ends by itself after the match";
  // The host stays until the client has gone; searching meanwhile finds no match to join.
  if (m.relay) {
    engine::MatchMakerClient third(*m.relay);
    const ListResult listed = List(third);
    EXPECT_TRUE(listed.success);
    EXPECT_TRUE(listed.matches.empty()) << "the finished match is offered again";
  }
  EXPECT_EQ(host.Finish(kStepSeconds), 0) << "the game ends by itself after the match";

  const auto story = host.Toasts();
  EXPECT_EQ(story, client.Toasts()) << "the two devices told different matches";
  ASSERT_FALSE(story.empty());
  EXPECT_GE(std::count_if(story.begin(), story.end(),
                          [](const std::string& t) { return t.ends_with("'s turn."); }),
            2);
  const std::string& last = story.back();
  ASSERT_TRUE(last.ends_with(" wins!")) << last;
  const std::string winner = last.substr(0, last.size() - 6);
  Device* won = winner == host.Name().substr(0, 20) ? &host : &client;
  Device* lost = won == &host ? &client : &host;
  ASSERT_EQ(winner, won->Name().substr(0, 20)) << "the winner is one of the two devices";
  EXPECT_FLOAT_EQ(won->Coins(), FirstProfileBalance() + kPrize);
  EXPECT_FLOAT_EQ(lost->Coins(), FirstProfileBalance());
}

TEST(OnlineMatch, TwoDevicesMeetThroughTheRelayAndPlayAWholeMatch) {
  Relay relay(FastPeers());
  ASSERT_TRUE(relay.process.Running()) << relay.process.Log();
  Meeting m(relay.address(), relay.address(), NoInternet(), 11);
  ExpectWholeMatch(m);
}

TEST(OnlineMatch, AMatchCreatedThroughOneRelayIsJoinedThroughAnotherSharingItsDirectory) {
  if (!fs::exists("/usr/bin/redis-server")) GTEST_SKIP() << "redis-server is not installed";
  Redis redis;
  ASSERT_TRUE(redis.process.Running()) << redis.process.Log();
  Relay a(FastPeers({"--redis", redis.address()})), b(FastPeers({"--redis", redis.address()}));
  ASSERT_TRUE(a.process.Running() && b.process.Running()) << a.process.Log() << b.process.Log();
  Meeting m(a.address(), b.address(), NoInternet(), 23);
  ASSERT_TRUE(m.met);
  EXPECT_TRUE(m.client->Logged("joining there", kStepSeconds)) << "sent on to relay A";
  ExpectWholeMatch(m);
}

// After the break the device left behind asks the internet: an answer means it wins (and is
// paid), no answer (nothing listening, or a server that never replies within the check's limit)
// means it takes itself to be the one that dropped, and the opponent wins.
struct DropCase {
  const char* name;
  bool dropHost;  // which device vanishes
  enum Internet { Answers, ClosedPort, NeverAnswers } internet;
  bool remainingWins;
};

void PrintTo(const DropCase& c, std::ostream* out) { *out << c.name; }

class OnlineDrop : public ::testing::TestWithParam<DropCase> {};

TEST_P(OnlineDrop, AfterTheBreakTheInternetCheckDecides) {
  const DropCase& c = GetParam();
  Relay relay(FastPeers());
  testsupport::LocalWebServer answers("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  testsupport::LocalWebServer silent(std::nullopt);
  const std::string url = c.internet == DropCase::Answers        ? answers.url()
                          : c.internet == DropCase::NeverAnswers ? silent.url()
                                                                 : NoInternet();
  Meeting m(relay.address(), relay.address(), url, 41 + static_cast<unsigned>(c.internet));
  ASSERT_TRUE(m.met);
  Device& dropped = c.dropHost ? *m.host : *m.client;
  Device& remaining = c.dropHost ? *m.client : *m.host;
  // Three turns given: the break has been played.
  const auto thirdTurn = [&] {
    int turns = 0;
    for (const std::string& t : remaining.Toasts()) turns += t.ends_with("'s turn.");
    return turns >= 3;
  };
  const auto end = Clock::now() + std::chrono::duration<double>(kMatchSeconds);
  while (!thirdTurn() && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(thirdTurn()) << Tail(remaining.Transcript());
  dropped.Drop();
  dropped.Stop();
  const auto drop = Clock::now();

  // The relay gives a silent peer up after a few seconds; from then on the verdict waits for the
  // internet check only, which has a limit of its own.
  ASSERT_TRUE(remaining.LoggedConnectionEnded(kStepSeconds)) << Tail(remaining.Transcript());
  const auto heard = Clock::now();
  ASSERT_TRUE(remaining.Logged(" wins!", kStepSeconds)) << Tail(remaining.Transcript());
  EXPECT_LE(std::chrono::duration<double>(Clock::now() - heard).count(), kCheckLimitSeconds + 3)
      << "the verdict waited longer than the internet check's limit";
  // The host still sits at its result: a third device searching now finds no match to join.
  if (!c.dropHost) {
    engine::MatchMakerClient third(relay.settings());
    const ListResult listed = List(third);
    EXPECT_TRUE(listed.success);
    EXPECT_TRUE(listed.matches.empty()) << "the old match is offered again";
  }
  // The device left behind ends by itself, within ten seconds of the wall clock beside what the
  // internet check may take.
  EXPECT_EQ(remaining.Finish(kStepSeconds), 0) << Tail(remaining.Transcript());
  EXPECT_LE(std::chrono::duration<double>(Clock::now() - drop).count(),
            10.0 + (c.internet == DropCase::NeverAnswers ? kCheckLimitSeconds : 0.0));
  const auto toasts = remaining.Toasts();
  const std::string& last = toasts.back();
  const std::string expected = (c.remainingWins ? remaining : dropped).Name().substr(0, 20);
  EXPECT_EQ(last, expected + " wins!");
  EXPECT_EQ(remaining.Lines("winner: "), std::vector<std::string>{expected});
  EXPECT_FLOAT_EQ(remaining.Coins(), FirstProfileBalance() + (c.remainingWins ? kPrize : 0.0f));
  EXPECT_FLOAT_EQ(dropped.Coins(), FirstProfileBalance()) << "a device that vanished is not paid";
}

// The relay itself dies after the break (SIGKILL, no goodbye): neither device can tell who
// dropped, so nobody wins and no coins move. Both say so the same way and end by themselves,
// within ten seconds of the wall clock, with the result line of a match without a winner.
TEST(OnlineRelayLost, NobodyWinsAndBothDevicesSayTheMatchServerWasLost) {
  Relay relay(FastPeers());
  testsupport::LocalWebServer answers("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  // Half an hour of game clock, which two devices racing ahead of a silent network would use
  // up within seconds of the wall clock.
  Meeting m(relay.address(), relay.address(), answers.url(), 61, "1800");
  ASSERT_TRUE(m.met);
  const auto thirdTurn = [&] {
    int turns = 0;
    for (const std::string& t : m.host->Toasts()) turns += t.ends_with("'s turn.");
    return turns >= 3;
  };
  const auto end = Clock::now() + std::chrono::duration<double>(kMatchSeconds);
  while (!thirdTurn() && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(thirdTurn()) << Tail(m.host->Transcript());
  kill(relay.process.pid(), SIGKILL);
  const auto killed = Clock::now();

  const std::string said =
      std::string("popup: Disconnected | Connection to the match server lost.\\n\\nNobody wins "
                  "this match and no coins change.");
  for (Device* device : {m.host.get(), m.client.get()}) {
    EXPECT_EQ(device->Finish(kStepSeconds), 0) << Tail(device->Transcript());
    EXPECT_LE(std::chrono::duration<double>(Clock::now() - killed).count(), 10.0)
        << "the loss is noticed within ten seconds of the wall clock";
    EXPECT_NE(device->Transcript().find(said), std::string::npos) << Tail(device->Transcript());
    EXPECT_EQ(device->Lines("winner: "), std::vector<std::string>{"none"});
    for (const std::string& toast : device->Toasts())
      EXPECT_FALSE(toast.ends_with(" wins!")) << toast;
    EXPECT_FLOAT_EQ(device->Coins(), FirstProfileBalance()) << "an outage mints no coins";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OnlineDrop,
    ::testing::Values(
        DropCase{"ClientDropsAndTheHostReachesTheInternet", false, DropCase::Answers, true},
        DropCase{"HostDropsAndTheClientReachesTheInternet", true, DropCase::Answers, true},
        DropCase{"ClientDropsAndNothingListensForTheCheck", false, DropCase::ClosedPort, false},
        DropCase{"ClientDropsAndTheCheckIsNeverAnswered", false, DropCase::NeverAnswers, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
