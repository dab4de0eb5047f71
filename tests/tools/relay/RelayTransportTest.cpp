// The relayed transport gives the network manager the same events direct ENet would: a
// connection that opens, carries both game channels in order and closes.
#include "platform/net/RelayTransport.h"

#include <gtest/gtest.h>

#include <csignal>

#include "RelaySession.h"

namespace {

using namespace relaytest;
using engine::NetChannel;
using engine::RelayTransport;
using engine::TransportEvent;
using Type = TransportEvent::Type;

// One player's side. The test creates or joins through the same client the transport runs on.
// matchMaker must stay declared before transport, because members are built in that order and
// transport is given it. Nothing here clears events, so Count covers the device's whole life.
struct Device {
  std::shared_ptr<engine::MatchMakerClient> matchMaker;
  RelayTransport transport;
  std::vector<TransportEvent> events;
  explicit Device(const Relay& r)
      : matchMaker(std::make_shared<engine::MatchMakerClient>(r.settings())),
        transport(matchMaker) {}
  void Poll() { transport.Poll(events, 64, 1); }
  int Count(Type t) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [t](const TransportEvent& e) { return e.type == t; }));
  }
  // Gives null when no such event came. The pointer leads into events, so a later Poll may
  // invalidate it; callers read what they need at once.
  const TransportEvent* Last(Type t) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (it->type == t) return &*it;
    return nullptr;
  }
};

bool PumpDevices(std::initializer_list<Device*> devices, const std::function<bool()>& done) {
  const auto end = Clock::now() + std::chrono::seconds(5);
  // The condition is tested before the deadline, so one that already holds succeeds without a
  // poll. Devices are polled in turn on this one thread.
  while (!done()) {
    if (Clock::now() > end) return false;
    for (Device* d : devices) d->Poll();
  }
  return true;
}

TEST(RelayTransport, ServesAndConnectsLikeADirectConnection) {
  Relay relay;
  Device host(relay), client(relay);
  EXPECT_FALSE(host.transport.StartServer(7777, 1)) << "no match created yet";

  MatchResult made = Create(*host.matchMaker);
  ASSERT_TRUE(made.success);
  EXPECT_FALSE(host.transport.StartClient("127.0.0.1", 7777)) << "a host's seat does not join";
  ASSERT_TRUE(host.transport.StartServer(7777, 1));
  ASSERT_TRUE(Join(*client.matchMaker, made.match.networkId).success);
  ASSERT_TRUE(client.transport.StartClient("ignored", 0));

  ASSERT_TRUE(PumpDevices({&host, &client}, [&] {
    return host.Count(Type::Connected) == 1 && client.Count(Type::Connected) == 1;
  }));
  const int toClient = host.Last(Type::Connected)->connection;
  const int toHost = client.Last(Type::Connected)->connection;
  EXPECT_TRUE(host.transport.active() && client.transport.active());
  EXPECT_EQ(client.transport.Address(toHost), "relay " + relay.address());

  for (std::uint32_t i = 0; i < 50; ++i) {
    client.transport.Send(toHost, NetChannel::Reliable, Numbered(i));
    host.transport.Send(toClient, NetChannel::Unreliable, Numbered(1000 + i));
  }
  host.transport.Send(toClient, NetChannel::RelayControl, Numbered(9));  // not the game's
  ASSERT_TRUE(PumpDevices({&host, &client}, [&] { return host.Count(Type::Data) == 50; }));
  PumpDevices({&host, &client}, [&] { return client.Count(Type::Data) >= 50; });
  std::uint32_t expected = 0;
  for (const auto& e : host.events)
    if (e.type == Type::Data) {
      EXPECT_EQ(e.connection, toClient);
      EXPECT_EQ(e.channel, NetChannel::Reliable);
      EXPECT_EQ(NumberOf(e.data), expected++);
    }
  for (const auto& e : client.events)
    if (e.type == Type::Data) {
      EXPECT_EQ(e.channel, NetChannel::Unreliable);
      EXPECT_GE(NumberOf(e.data), 1000u);
    }

  // The client goes; the host sees the connection end, the other device's doing (not a lost
  // relay), and nobody takes the seat again.
  client.transport.Stop();
  ASSERT_TRUE(PumpDevices({&host}, [&] { return host.Count(Type::Disconnected) == 1; }));
  EXPECT_EQ(host.Last(Type::Disconnected)->connection, toClient);
  EXPECT_FALSE(host.Last(Type::Disconnected)->serviceLost);
  Device next(relay);
  EXPECT_FALSE(Join(*next.matchMaker, made.match.networkId).success);
  EXPECT_FALSE(next.transport.StartClient("", 0));
  PumpDevices({&host, &next}, [] { return false; });
  EXPECT_EQ(host.Count(Type::Connected), 1);
}

// Seated devices tell the other seat leaving from the relay itself going: the relay's word that
// the other seat left, or the connection to the relay ending.
TEST(RelayTransport, TheHostLeavingAndTheRelayGoingAreToldApart) {
  Relay relay;
  Device host(relay), client(relay), second(relay), secondClient(relay);
  for (auto [h, c] : {std::pair{&host, &client}, std::pair{&second, &secondClient}}) {
    MatchResult made = Create(*h->matchMaker);
    ASSERT_TRUE(made.success);
    ASSERT_TRUE(h->transport.StartServer(7777, 1));
    ASSERT_TRUE(Join(*c->matchMaker, made.match.networkId).success);
    ASSERT_TRUE(c->transport.StartClient("", 0));
    ASSERT_TRUE(PumpDevices({h, c}, [&] { return h->Count(Type::Connected) == 1; }));
  }

  // The host stopping ends the match: the client's connection ends, the host's doing.
  host.transport.Stop();
  ASSERT_TRUE(PumpDevices({&client}, [&] { return client.Count(Type::Disconnected) == 1; }));
  EXPECT_FALSE(client.Last(Type::Disconnected)->serviceLost);
  EXPECT_FALSE(client.transport.active());

  // The relay vanishing (no goodbye) ends both seats' connections as a lost relay, within the
  // few seconds a silent relay is given.
  kill(relay.process.pid(), SIGKILL);
  const auto end = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < end &&
         (second.Count(Type::Disconnected) == 0 || secondClient.Count(Type::Disconnected) == 0)) {
    second.Poll();
    secondClient.Poll();
  }
  for (Device* d : {&second, &secondClient}) {
    ASSERT_EQ(d->Count(Type::Disconnected), 1);
    EXPECT_TRUE(d->Last(Type::Disconnected)->serviceLost);
  }
}

}  // namespace
