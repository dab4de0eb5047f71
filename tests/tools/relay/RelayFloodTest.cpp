// Forged connection requests pour in from other addresses: a real device still reaches the
// relay within a second, and a match already running through it loses nothing.
#include <gtest/gtest.h>

#include "RelaySession.h"
#include "support/ConnectFlood.h"

namespace {

using namespace relaytest;
using engine::MatchMakerClient;
using testsupport::ConnectFlood;

struct FloodCase {
  const char* name;
  int sources;
  double perSecondPerSource;
};

void PrintTo(const FloodCase& c, std::ostream* os) { *os << c.name; }

class RelayFlood : public ::testing::TestWithParam<FloodCase> {};

// Seconds from asking to the relay's answer, for a device that has no connection yet.
double SecondsToReach(const Relay& relay, const std::function<void()>& meanwhile) {
  MatchMakerClient device(relay.settings());
  bool answered = false, success = false;
  const auto start = Clock::now();
  device.ListMatches(0, 10, "", false, 0, 0, [&](bool ok, const std::string&, const auto&) {
    answered = true;
    success = ok;
  });
  while (!answered && Clock::now() - start < std::chrono::seconds(6)) {
    device.Poll(1);
    meanwhile();
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return answered && success ? seconds : 99;
}

TEST_P(RelayFlood, ARealDeviceConnectsWithinASecondAndARunningMatchLosesNothing) {
  const FloodCase& c = GetParam();
  Relay relay;
  Seat hostSeat, clientSeat;
  MatchMakerClient host(relay.settings()), client(relay.settings());
  host.SetEvents(hostSeat.Events());
  client.SetEvents(clientSeat.Events());
  const MatchResult created = Create(host);
  ASSERT_TRUE(created.success) << created.info;
  ASSERT_TRUE(Join(client, created.match.networkId).success);
  ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return host.otherSeatPresent(); }));

  // Both seats keep talking, twenty numbered messages a second each way, all through the flood.
  std::uint32_t sent = 0;
  auto nextSend = Clock::now();
  auto play = [&] {
    host.Poll(0);
    client.Poll(0);
    if (Clock::now() < nextSend) return;
    host.Send(0, Numbered(sent));
    client.Send(0, Numbered(sent));
    ++sent;
    nextSend += std::chrono::milliseconds(50);
  };
  auto playFor = [&](double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      play();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };

  const auto floodStart = Clock::now();
  ConnectFlood flood({relay.port, ConnectFlood::Sources(c.sources), c.perSecondPerSource, 4, 10});
  ASSERT_EQ(flood.sockets(), static_cast<std::size_t>(c.sources * 4));
  std::vector<double> reach;
  for (int probe = 0; probe < 3; ++probe) {
    // Long enough for the requests to fill every slot ENet has, were nothing in the way.
    playFor(1.5);
    reach.push_back(SecondsToReach(relay, play));
  }
  flood.Stop();
  const double floodSeconds = std::chrono::duration<double>(Clock::now() - floodStart).count();
  // A loaded machine sends more slowly; a quarter of the rate still fills ENet's slots at once.
  EXPECT_GT(static_cast<double>(flood.sent()),
            0.25 * floodSeconds * c.sources * c.perSecondPerSource)
      << "the flood did not run at a quarter of its rate";
  std::printf(
      "%s: %llu requests in %.1f s; a real device reached the relay after %.1f, %.1f, %.1f ms\n",
      c.name, static_cast<unsigned long long>(flood.sent()), floodSeconds, reach[0] * 1000,
      reach[1] * 1000, reach[2] * 1000);
  for (double s : reach) EXPECT_LT(s, 1.0) << "a real device took " << s << " s to reach the relay";

  ASSERT_TRUE(
      PumpUntil({&host, &client},
                [&] { return hostSeat.game.size() >= sent && clientSeat.game.size() >= sent; }))
      << "the host heard " << hostSeat.game.size() << " and the client " << clientSeat.game.size()
      << " of " << sent << " messages";
  for (std::uint32_t i = 0; i < sent; ++i) {
    ASSERT_EQ(NumberOf(hostSeat.game[i]), i);
    ASSERT_EQ(NumberOf(clientSeat.game[i]), i);
  }
  EXPECT_EQ(hostSeat.lost + hostSeat.left + clientSeat.lost + clientSeat.left, 0);
  EXPECT_TRUE(host.inMatch() && client.inMatch());
  EXPECT_TRUE(WaitForLog(relay.process, "connection requests (")) << relay.process.Log();
}

INSTANTIATE_TEST_SUITE_P(Floods, RelayFlood,
                         ::testing::Values(FloodCase{"TenThousandASecondFromOneAddress", 1, 10000},
                                           FloodCase{"AThousandASecondFromEachOfFifty", 50, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
