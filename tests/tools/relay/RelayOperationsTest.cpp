// What an operator relies on: a stopped Redis does not stop running matches, the counters page
// moves with the traffic, SIGTERM lets running matches finish, and the threads of one relay
// each hold their own matches.
#include <gtest/gtest.h>
#include <httplib.h>

#include <regex>
#include <set>

#include "MatchDirectory.h"
#include "RedisMatchDirectory.h"
#include "RelaySession.h"

namespace {

using namespace relaytest;
using engine::MatchMakerClient;

std::vector<std::string> WithMetrics(std::uint16_t port, std::vector<std::string> more = {}) {
  more.insert(more.end(), {"--metrics", "127.0.0.1:" + std::to_string(port)});
  return more;
}

struct Page {
  int status = 0;
  std::string contentType, body;
};

Page Get(std::uint16_t port, const std::string& path) {
  httplib::Client c("127.0.0.1", port);
  c.set_connection_timeout(2);
  c.set_read_timeout(2);
  auto res = c.Get(path.c_str());
  if (!res) return {};
  return {res->status, res->get_header_value("Content-Type"), res->body};
}

// The value of one sample ("name" or "name{labels}") of a metrics page; -1 when it is absent.
double Sample(const std::string& page, const std::string& sample) {
  std::istringstream in(page);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(sample + " ", 0) == 0) return std::stod(line.substr(sample.size() + 1));
  return -1;
}

// Every line is a comment (# HELP / # TYPE) or a sample: a name, labels in braces, a number.
::testing::AssertionResult TextFormat(const std::string& page) {
  static const std::regex comment(R"(# (HELP|TYPE) [a-z_]+ .+)");
  static const std::regex sample(
      R"([a-z_]+(\{[a-z_]+="[a-z_0-9]*"(,[a-z_]+="[a-z_0-9]*")*\})? -?[0-9.]+(e[-+]?[0-9]+)?)");
  std::istringstream in(page);
  std::string line;
  int samples = 0;
  while (std::getline(in, line)) {
    if (std::regex_match(line, comment)) continue;
    if (!std::regex_match(line, sample)) return ::testing::AssertionFailure() << "line: " << line;
    ++samples;
  }
  if (samples == 0) return ::testing::AssertionFailure() << "no samples";
  return ::testing::AssertionSuccess();
}

TEST(RelayOperations, TheMetricsPageAnswersInTheTextFormatWithCountersMovingDuringAMatch) {
  const std::uint16_t metricsPort = FreePort(SOCK_STREAM);
  Relay relay(WithMetrics(metricsPort));
  ASSERT_TRUE(relay.process.Running()) << relay.process.Log();
  Page health = Get(metricsPort, "/healthz");
  EXPECT_EQ(health.status, 200) << relay.process.Log();
  EXPECT_EQ(health.body, "ok\n");

  const Page before = Get(metricsPort, "/metrics");
  ASSERT_EQ(before.status, 200);
  EXPECT_NE(before.contentType.find("text/plain; version=0.0.4"), std::string::npos);
  EXPECT_TRUE(TextFormat(before.body)) << before.body;
  EXPECT_EQ(Sample(before.body, "baize_relay_matches"), 0);

  Pair pair(relay);
  ASSERT_TRUE(pair.SitDown());
  Exchange ex{pair};
  ex.RunFor(0.5);
  ASSERT_TRUE(ex.Complete());
  const Page during = Get(metricsPort, "/metrics");
  EXPECT_TRUE(TextFormat(during.body)) << during.body;
  EXPECT_EQ(Sample(during.body, "baize_relay_matches"), 1) << during.body;
  EXPECT_EQ(Sample(during.body, "baize_relay_peers"), 2);
  EXPECT_EQ(Sample(during.body, "baize_relay_matches_created_total"), 1);
  const double in = Sample(during.body, "baize_relay_packets_total{direction=\"in\"}");
  const double out = Sample(during.body, "baize_relay_packets_total{direction=\"out\"}");
  EXPECT_GE(in - Sample(before.body, "baize_relay_packets_total{direction=\"in\"}"), 2.0 * ex.sent);
  EXPECT_GE(out - Sample(before.body, "baize_relay_packets_total{direction=\"out\"}"),
            2.0 * ex.sent);
  EXPECT_GE(Sample(during.body, "baize_relay_packets_relayed_total"), 2.0 * ex.sent);
  EXPECT_GE(Sample(during.body, "baize_relay_bytes_total{direction=\"in\"}"), 8.0 * 2 * ex.sent);
  EXPECT_EQ(Sample(during.body, "baize_relay_peers_dropped_total{reason=\"rate\"}"), 0);
  EXPECT_GE(Sample(during.body, "baize_relay_directory_call_seconds_count"), 2)
      << "the create and the seat taken went through the directory";

  pair.host.Stop();
  ASSERT_TRUE(PumpUntil({&pair.client}, [&] { return !pair.client.inMatch(); }));
  Page after;
  for (int i = 0; i < 100 && Sample(after.body, "baize_relay_matches_ended_total") != 1; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    after = Get(metricsPort, "/metrics");
  }
  EXPECT_EQ(Sample(after.body, "baize_relay_matches_ended_total"), 1) << after.body;
  EXPECT_EQ(Sample(after.body, "baize_relay_matches"), 0);
}

TEST(RelayOperations, RedisStoppedRefusesANewMatchWithTheReasonAndARunningOneKeepsRelaying) {
  Redis redis;
  ASSERT_TRUE(redis.process.Running()) << redis.process.Log();
  const std::uint16_t metricsPort = FreePort(SOCK_STREAM);
  // A refresh every three seconds: a relay that tried Redis again only at its next refresh would
  // often refuse new matches for longer than the test allows after Redis came back.
  Relay relay(WithMetrics(metricsPort, {"--redis", redis.address(), "--redis-ttl", "9"}));
  ASSERT_TRUE(relay.process.Running()) << relay.process.Log();
  Pair pair(relay);
  ASSERT_TRUE(pair.SitDown()) << relay.process.Log();
  Exchange ex{pair};
  ex.RunFor(0.3);

  ASSERT_EQ(kill(redis.process.pid(), SIGSTOP), 0);
  MatchMakerClient late(relay.settings());
  MatchResult refused;
  late.CreateMatch("late", 2, true, "", "", "", 0, 0,
                   [&](bool ok, const std::string& info, const auto& m) {
                     refused = {true, ok, info, m};
                   });
  // The match goes on while the relay's directory waits for Redis in vain.
  const auto end = Clock::now() + std::chrono::seconds(3);
  while (Clock::now() < end) {
    ex.Step(20);
    late.Poll(0);
  }
  EXPECT_TRUE(refused.answered);
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.info, "the match directory is unavailable");
  EXPECT_TRUE(ex.Complete()) << relay.process.Log();
  // A relay that called Redis on its forwarding thread held packets for its whole time-out.
  EXPECT_LT(ex.worstMs, 400) << "a packet waited on Redis";
  EXPECT_EQ(Get(metricsPort, "/healthz").status, 503);
  EXPECT_EQ(Sample(Get(metricsPort, "/metrics").body, "baize_relay_directory_up"), 0);

  ASSERT_EQ(kill(redis.process.pid(), SIGCONT), 0);
  // Each try from a connection of its own: one connection may create only so many matches.
  std::vector<std::unique_ptr<MatchMakerClient>> tries;
  MatchResult again;
  const auto resumed = Clock::now();
  for (int i = 0; i < 12 && !again.success; ++i) {
    if (i) std::this_thread::sleep_for(std::chrono::milliseconds(250));
    tries.push_back(std::make_unique<MatchMakerClient>(relay.settings()));
    again = Create(*tries.back(), "late");
  }
  EXPECT_TRUE(again.success) << again.info << "\n" << relay.process.Log();
  EXPECT_LT(Clock::now() - resumed, std::chrono::milliseconds(2500))
      << "new matches are taken again within a couple of seconds of Redis answering";

  // Redis back empty (a restart: everything gone, every connection closed): the relay writes its
  // live matches again within one refresh (a third of the time to live).
  const std::string cli = "redis-cli -p " + std::to_string(redis.port);
  ASSERT_EQ(
      std::system(
          (cli + " FLUSHALL >/dev/null && " + cli + " CLIENT KILL TYPE normal >/dev/null").c_str()),
      0);
  relayd::RedisMatchDirectory reader({"127.0.0.1", redis.port, std::chrono::seconds(9), "baize:"});
  std::optional<relayd::DirectoryEntry> back;
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (!(back = reader.Find(again.match.networkId)) && Clock::now() < until) {
    tries.back()->Poll(0);
    ex.Step(20);
  }
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->name, "late");
  EXPECT_TRUE(reader.Find(pair.id).has_value()) << "the running match is written again too";
  EXPECT_TRUE(ex.Complete());
}

// Stops the relay the way systemd does and answers how it ended, or -1 if it did not end within
// `seconds`.
int TerminatedWithin(Process& p, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (p.Running() && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return p.Running() ? -1 : p.Stop();
}

TEST(RelayOperations, SigtermDrainsARunningMatchToItsEndThenExitsCleanly) {
  const std::uint16_t metricsPort = FreePort(SOCK_STREAM);
  Relay relay(WithMetrics(metricsPort, {"--drain-seconds", "20"}));
  Pair pair(relay);
  ASSERT_TRUE(pair.SitDown());
  MatchMakerClient waiting(relay.settings()), fresh(relay.settings());
  Seat waitingSeat;
  waiting.SetEvents(waitingSeat.Events());
  ASSERT_TRUE(Create(waiting, "nobody comes").success);
  Exchange ex{pair};
  ex.RunFor(0.2);

  ASSERT_EQ(kill(relay.process.pid(), SIGTERM), 0);
  ASSERT_TRUE(WaitForLog(relay.process, "draining"));
  ex.RunFor(1.0);
  EXPECT_TRUE(ex.Complete()) << "the running match goes on";
  EXPECT_TRUE(PumpUntil({&waiting}, [&] { return waitingSeat.lost == 1; }))
      << "a match nobody joined is closed, so its host can look elsewhere";
  MatchResult refused = Create(fresh, "too late");
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.info, "the relay is shutting down");
  EXPECT_EQ(Get(metricsPort, "/healthz").body, "draining\n");
  EXPECT_TRUE(relay.process.Running());

  // The match ends as matches do; with nothing left to carry the relay stops.
  pair.client.LeaveMatch();
  pair.host.LeaveMatch();
  EXPECT_EQ(TerminatedWithin(relay.process, 3), 0) << relay.process.Log();
}

TEST(RelayOperations, AMatchStillRunningWhenTheDrainTimeIsUpIsCutAndTheRelayExitsCleanly) {
  Relay relay({"--drain-seconds", "1"});
  Pair pair(relay);
  ASSERT_TRUE(pair.SitDown());
  const auto sent = Clock::now();
  ASSERT_EQ(kill(relay.process.pid(), SIGTERM), 0);
  Exchange ex{pair};
  ex.RunFor(0.5);
  EXPECT_TRUE(relay.process.Running()) << "the drain lasts its time";
  EXPECT_EQ(TerminatedWithin(relay.process, 3), 0) << relay.process.Log();
  EXPECT_GE(Clock::now() - sent, std::chrono::milliseconds(900));
  EXPECT_TRUE(PumpUntil(
      {&pair.host, &pair.client},
      [&] { return pair.hostSeat.lost == 1 && pair.clientSeat.lost == 1; }, 8))
      << "both devices learn the relay is gone";
}

// Sits a pair down while the pairs already seated keep being served: a device left unpolled for
// seconds (a slow machine, the sanitizers) is given up by the relay.
bool SitDownBeside(Pair& p, const std::vector<std::unique_ptr<Pair>>& seated) {
  auto until = [&](const std::function<bool()>& done) {
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (Clock::now() > end) return false;
      p.host.Poll(1);
      p.client.Poll(0);
      for (auto& s : seated) {
        s->host.Poll(0);
        s->client.Poll(0);
      }
    }
    return true;
  };
  bool answered = false, ok = false;
  auto note = [&](bool success, const std::string&, const MatchMakerClient::MatchInfo& m) {
    answered = true;
    ok = success;
    if (success) p.id = m.networkId;
  };
  p.host.CreateMatch("", 2, true, "", "", "", 0, 0, note);
  if (!until([&] { return answered; }) || !ok) return false;
  answered = false;
  p.client.JoinMatch(p.id, "", "", "", 0, 0, note);
  if (!until([&] { return answered; }) || !ok) return false;
  return until([&] { return p.hostSeat.joined == 1; });
}

// Devices all come to the first port; each match is placed on the least busy thread and lives
// there, its two devices on that thread's port.
TEST(RelayOperations, ThreadsShareTheMatchesEachMatchWhollyOnOneThread) {
  const std::uint16_t metricsPort = FreePort(SOCK_STREAM);
  // The threads take the test port and the two after it (the harness tries another port when
  // one of them is taken).
  Relay relay(WithMetrics(metricsPort, {"--threads", "3"}));
  ASSERT_TRUE(relay.process.Running()) << relay.process.Log();
  std::vector<std::unique_ptr<Pair>> pairs;
  std::set<std::string> addresses;
  for (int i = 0; i < 6; ++i) {
    auto pair = std::make_unique<Pair>(relay);
    ASSERT_TRUE(SitDownBeside(*pair, pairs)) << relay.process.Log();
    pairs.push_back(std::move(pair));
    addresses.insert(pairs.back()->client.match()->relayAddress);
    EXPECT_EQ(pairs.back()->host.match()->relayAddress, pairs.back()->client.match()->relayAddress);
  }
  EXPECT_EQ(addresses.size(), 3u) << "six matches over three threads";
  std::vector<Exchange> exchanges;
  for (auto& p : pairs) exchanges.push_back(Exchange{*p});
  for (int step = 0; step < 20; ++step)
    for (auto& ex : exchanges) ex.Step(2);
  for (auto& ex : exchanges) EXPECT_TRUE(ex.Complete());
  const std::string page = Get(metricsPort, "/metrics").body;
  for (int t = 0; t < 3; ++t)
    EXPECT_EQ(Sample(page, "baize_relay_thread_matches{thread=\"" + std::to_string(t) + "\"}"), 2)
        << page;
}

// Three relays share one Redis, each match created through one and joined through another. One
// relay killed outright ends its own matches only: both of its devices hear the relay is gone,
// the other matches go on untouched, and its entries leave the directory within their time to
// live.
TEST(RelayOperations, ARelayKilledAmongThreeEndsOnlyItsOwnMatches) {
  Redis redis;
  ASSERT_TRUE(redis.process.Running()) << redis.process.Log();
  const std::vector<std::string> shared{"--redis", redis.address(), "--redis-ttl", "3"};
  Relay a(shared), b(shared), c(shared);
  ASSERT_TRUE(a.process.Running() && b.process.Running() && c.process.Running());
  std::vector<std::unique_ptr<Pair>> pairs;
  const Relay* relays[] = {&a, &b, &c};
  for (int i = 0; i < 6; ++i) {
    auto pair = std::make_unique<Pair>(*relays[i % 3], *relays[(i + 1) % 3]);
    ASSERT_TRUE(SitDownBeside(*pair, pairs)) << relays[i % 3]->process.Log();
    ASSERT_EQ(pair->client.match()->relayAddress, relays[i % 3]->address()) << "sent on";
    pairs.push_back(std::move(pair));
  }
  std::vector<Exchange> exchanges;
  for (auto& p : pairs) exchanges.push_back(Exchange{*p});
  for (int step = 0; step < 10; ++step)
    for (auto& ex : exchanges) ex.Step(2);

  ASSERT_EQ(kill(b.process.pid(), SIGKILL), 0);
  // The killed relay's devices (pairs 1 and 4) give it up within ENet's six seconds; the others
  // play on all the while.
  relayd::RedisMatchDirectory reader({"127.0.0.1", redis.port, std::chrono::seconds(3), "baize:"});
  const auto killed = Clock::now();
  bool gone = false;
  while (Clock::now() - killed < std::chrono::seconds(9)) {
    for (std::size_t i = 0; i < exchanges.size(); ++i) {
      if (i % 3 == 1) {
        pairs[i]->host.Poll(1);
        pairs[i]->client.Poll(0);
      } else {
        exchanges[i].Step(2);
      }
    }
    gone = !reader.Find(pairs[1]->id) && !reader.Find(pairs[4]->id);
    if (gone && pairs[1]->hostSeat.lost && pairs[1]->clientSeat.lost && pairs[4]->hostSeat.lost &&
        pairs[4]->clientSeat.lost)
      break;
  }
  EXPECT_TRUE(gone) << "the killed relay's matches left the directory within their time to live";
  for (int i : {1, 4}) {
    EXPECT_EQ(pairs[i]->hostSeat.lost, 1) << "pair " << i;
    EXPECT_EQ(pairs[i]->clientSeat.lost, 1) << "pair " << i;
  }
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (i % 3 == 1) continue;
    EXPECT_TRUE(exchanges[i].Complete()) << "pair " << i;
    EXPECT_EQ(pairs[i]->hostSeat.lost + pairs[i]->clientSeat.lost, 0) << "pair " << i;
    EXPECT_EQ(pairs[i]->hostSeat.left + pairs[i]->clientSeat.left, 0) << "pair " << i;
    EXPECT_TRUE(reader.Find(pairs[i]->id).has_value()) << "pair " << i << " still listed as held";
  }
}

}  // namespace
