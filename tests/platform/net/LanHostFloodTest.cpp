// Forged connection requests pour in at a LAN host (four players at most) from other addresses:
// a real joiner still gets in within a second, and a player already connected loses nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "platform/net/EnetTransport.h"
#include "support/ConnectFlood.h"
#include "support/TestPorts.h"

namespace {

using engine::EnetTransport;
using engine::NetChannel;
using engine::TransportEvent;
using testsupport::ConnectFlood;
using Clock = std::chrono::steady_clock;

struct FloodCase {
  const char* name;
  int sources;
  double perSecondPerSource;
};
void PrintTo(const FloodCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::uint8_t> Numbered(std::uint32_t n) {
  return {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
          static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)};
}
std::uint32_t NumberOf(const std::vector<std::uint8_t>& b) {
  return b.size() != 4 ? ~0u : b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t(b[3]) << 24;
}

// One side of a connection and what it has heard.
struct Side {
  EnetTransport transport;
  int connection = 0;
  int disconnects = 0;
  std::vector<std::vector<std::uint8_t>> heard;
  void Poll() {
    std::vector<TransportEvent> events;
    transport.Poll(events, 10000, 0);
    for (TransportEvent& e : events) {
      if (e.type == TransportEvent::Type::Connected && connection == 0) connection = e.connection;
      if (e.type == TransportEvent::Type::Disconnected) ++disconnects;
      if (e.type == TransportEvent::Type::Data) heard.push_back(std::move(e.data));
    }
  }
};

class LanHostFlood : public ::testing::TestWithParam<FloodCase> {};

TEST_P(LanHostFlood, ARealJoinerGetsInWithinASecondAndAConnectedPlayerLosesNothing) {
  const FloodCase& c = GetParam();
  Side host, player;
  const std::uint16_t port = testsupport::TestPort();
  ASSERT_TRUE(host.transport.StartServer(port, 4));
  ASSERT_TRUE(player.transport.StartClient("127.0.0.1", port));
  auto poll = [&] {
    host.Poll();
    player.Poll();
  };
  for (auto end = Clock::now() + std::chrono::seconds(5);
       (host.connection == 0 || player.connection == 0) && Clock::now() < end;)
    poll();
  ASSERT_NE(player.connection, 0);

  std::uint32_t sent = 0;
  auto nextSend = Clock::now();
  auto play = [&] {
    poll();
    if (Clock::now() < nextSend) return;
    host.transport.Send(host.connection, NetChannel::Reliable, Numbered(sent));
    player.transport.Send(player.connection, NetChannel::Reliable, Numbered(sent));
    ++sent;
    nextSend += std::chrono::milliseconds(50);
  };
  auto playFor = [&](double seconds) {
    for (auto end = Clock::now() + std::chrono::duration<double>(seconds); Clock::now() < end;) {
      play();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  // Seconds until a device from 127.0.0.1 is connected, the host's players going on meanwhile.
  auto secondsToJoin = [&] {
    Side joiner;
    const auto start = Clock::now();
    if (!joiner.transport.StartClient("127.0.0.1", port)) return 99.0;
    while (joiner.connection == 0 && joiner.disconnects == 0 &&
           Clock::now() - start < std::chrono::seconds(6)) {
      joiner.Poll();
      play();
    }
    return joiner.connection != 0 ? std::chrono::duration<double>(Clock::now() - start).count()
                                  : 99.0;
  };

  const auto floodStart = Clock::now();
  ConnectFlood flood({port, ConnectFlood::Sources(c.sources), c.perSecondPerSource, 4, 10});
  ASSERT_EQ(flood.sockets(), static_cast<std::size_t>(c.sources * 4));
  std::vector<double> join;
  for (int probe = 0; probe < 3; ++probe) {
    // Long enough for the requests to fill every slot the host has, were nothing in the way.
    playFor(1.5);
    join.push_back(secondsToJoin());
  }
  flood.Stop();
  const double floodSeconds = std::chrono::duration<double>(Clock::now() - floodStart).count();
  std::printf("%s: %llu requests in %.1f s; a real joiner got in after %.1f, %.1f, %.1f ms\n",
              c.name, static_cast<unsigned long long>(flood.sent()), floodSeconds, join[0] * 1000,
              join[1] * 1000, join[2] * 1000);
  // A loaded machine sends more slowly; a quarter of the rate still fills ENet's slots at once.
  EXPECT_GT(static_cast<double>(flood.sent()),
            0.25 * floodSeconds * c.sources * c.perSecondPerSource)
      << "the flood did not run at a quarter of its rate";
  for (double s : join) EXPECT_LT(s, 1.0) << "a real joiner took " << s << " s to get in";

  for (auto end = Clock::now() + std::chrono::seconds(5);
       (host.heard.size() < sent || player.heard.size() < sent) && Clock::now() < end;)
    poll();
  ASSERT_GE(host.heard.size(), sent);
  ASSERT_GE(player.heard.size(), sent);
  for (std::uint32_t i = 0; i < sent; ++i) {
    ASSERT_EQ(NumberOf(host.heard[i]), i);
    ASSERT_EQ(NumberOf(player.heard[i]), i);
  }
  EXPECT_EQ(player.disconnects, 0);
}

INSTANTIATE_TEST_SUITE_P(Floods, LanHostFlood,
                         ::testing::Values(FloodCase{"TenThousandASecondFromOneAddress", 1, 10000},
                                           FloodCase{"AThousandASecondFromEachOfFifty", 50, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
