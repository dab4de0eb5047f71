// The relay's threads in one process, for ThreadSanitizer as much as for the plain build: two
// relay threads (or one thread serving two hosts), the directory's and the passwords', a locked
// match placed on the second host, the metrics page read from other threads all the while, then
// a drain.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "LocalMatchDirectory.h"
#include "MetricsServer.h"
#include "RelayNode.h"
#include "platform/core/Log.h"
#include "platform/net/MatchMakerClient.h"
#include "support/TestPorts.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::MatchMakerClient;

bool PumpClientsUntil(std::initializer_list<MatchMakerClient*> clients,
                      const std::function<bool()>& done) {
  const auto end = Clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (Clock::now() > end) return false;
    for (auto* c : clients) c->Poll(1);
  }
  return true;
}

struct Layout {
  const char* name;
  int threads;
  int maxPeersPerThread;  // past what one ENet host holds: two hosts on the thread
};

class RelayNodeThreads : public ::testing::TestWithParam<Layout> {};

TEST_P(RelayNodeThreads, AMatchOnTheSecondHostWhileTheCountersAreReadElsewhereThenADrain) {
  const Layout layout = GetParam();
  std::unique_ptr<relayd::RelayNode> node;
  std::uint16_t port = 0;
  for (int attempt = 0; attempt < 5 && !node; ++attempt) {
    relayd::RelaySettings s;
    s.port = port = static_cast<std::uint16_t>(testsupport::TestPort(SOCK_DGRAM));
    s.limits.maxPeers = layout.maxPeersPerThread;
    node = std::make_unique<relayd::RelayNode>(s, layout.threads,
                                               std::make_unique<relayd::LocalMatchDirectory>());
    if (!node->Start()) node.reset();  // the second host's port was taken
  }
  ASSERT_TRUE(node);
  EXPECT_NE(node->MetricsText().find("\nbaize_relay_hosts 2\n"), std::string::npos);
  relayd::MetricsServer page([&] { return node->MetricsText(); },
                             [&](std::string& why) { return node->Healthy(why); });
  const std::string metricsAddress =
      "127.0.0.1:" + std::to_string(testsupport::TestPort(SOCK_STREAM));
  ASSERT_TRUE(page.Start(metricsAddress));

  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::thread reader([&] {
    while (!stop) {
      std::string why;
      if (node->MetricsText().find("baize_relay_matches ") != std::string::npos) ++reads;
      node->Healthy(why);
      // As the directory's thread does when Redis goes, while the relay threads log matches.
      if (reads % 16 == 0) engine::Log::Info("relay test: reading the counters");
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });

  MatchMakerClient::Settings cs;
  cs.relayPort = port;
  MatchMakerClient host(cs), client(cs), late(cs), first(cs);
  int joined = 0, got = 0;
  host.SetEvents({[&](std::uint8_t, std::span<const std::uint8_t>) { ++got; }, [&] { ++joined; },
                  nullptr, nullptr});
  // The first match fills the first host, so the next is placed on the second.
  bool firstMade = false;
  first.CreateMatch("", 2, true, "", "", "", 0, 0,
                    [&](bool ok, const std::string&, const auto&) { firstMade = ok; });
  ASSERT_TRUE(PumpClientsUntil({&first}, [&] { return firstMade; }));
  ASSERT_TRUE(PumpClientsUntil({&first}, [&] { return node->matchCount() == 1; }));
  MatchMakerClient::MatchInfo made;
  host.CreateMatch("", 2, true, "pw", "", "", 0, 0,
                   [&](bool ok, const std::string&, const auto& m) { made = ok ? m : made; });
  ASSERT_TRUE(PumpClientsUntil({&host, &first}, [&] { return made.networkId != 0; }));
  EXPECT_EQ(made.relayAddress, "127.0.0.1:" + std::to_string(port + 1)) << "the second host";
  bool in = false;
  client.JoinMatch(made.networkId, "pw", "", "", 0, 0,
                   [&](bool ok, const std::string&, const auto&) { in = ok; });
  ASSERT_TRUE(PumpClientsUntil({&host, &client, &first}, [&] { return in && joined == 1; }));
  for (int i = 0; i < 50; ++i) client.Send(0, std::vector<std::uint8_t>(16, std::uint8_t(i)));
  ASSERT_TRUE(PumpClientsUntil({&host, &client, &first}, [&] { return got == 50; }));

  node->BeginDrain();
  std::string refusal;
  bool answered = false;
  late.CreateMatch("", 2, true, "", "", "", 0, 0, [&](bool, const std::string& why, const auto&) {
    answered = true;
    refusal = why;
  });
  ASSERT_TRUE(PumpClientsUntil({&late, &host, &client}, [&] { return answered; }));
  EXPECT_EQ(refusal, "the relay is shutting down");
  stop = true;
  reader.join();
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(node->Sum(&relayd::RelayCounters::matchesCreated), 2u);
}

TEST(RelayHosts, AThreadHasAsManyHostsAsItsPeersNeedAndSplitsItsLimitsBetweenThem) {
  struct Case {
    int maxPeers;
    double handshakesPerSecond;
    int hosts;
  };
  // One host holds 4,095 peers, 876 of them kept for the default 250 handshakes a second; a
  // budget past what one host can keep room for takes half of each host, never a port a peer.
  for (const Case c : {Case{2048, 250, 1}, Case{3219, 250, 1}, Case{3220, 250, 2},
                       Case{5164, 250, 2}, Case{10000, 250, 4}, Case{2048, 5000, 1}, Case{2049, 5000, 2},
                       Case{1, 100000, 1}}) {
    relayd::RelayLimits limits;
    limits.maxPeers = c.maxPeers;
    limits.maxMatches = 4001;
    limits.handshakes.attemptsPerSecond = limits.handshakes.attemptsBurst = c.handshakesPerSecond;
    const int hosts = relayd::RelayServer::HostsFor(limits);
    EXPECT_EQ(hosts, c.hosts) << c.maxPeers << " peers, " << c.handshakesPerSecond << " a second";
    const relayd::RelayLimits each = relayd::RelayServer::LimitsOfEachHost(limits, hosts);
    EXPECT_GE(each.maxPeers * hosts, c.maxPeers);
    EXPECT_LT((each.maxPeers - 1) * hosts, c.maxPeers);
    EXPECT_GE(each.maxMatches * hosts, limits.maxMatches);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, RelayNodeThreads,
                         ::testing::Values(Layout{"TwoThreads", 2, 2048},
                                           Layout{"OneThreadOfTwoHosts", 1, 4000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
