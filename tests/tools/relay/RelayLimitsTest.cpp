// Each of the relay's limits disconnects the peer that passes it, says so in the log, and
// leaves everyone else served.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include "RelaySession.h"

namespace {

using namespace relaytest;
using engine::MatchMakerClient;

// Low enough for a test to pass each limit with little traffic. All peers come from loopback, so
// the four connections per address also bound how many clients a test may have open along with the
// two of ExpectStillServing.
const std::vector<std::string> kTightLimits{
    "--max-packet-bytes",       "512", "--packets-per-second",      "50", "--packet-burst", "50",
    "--matches-per-connection", "2",   "--connections-per-address", "4"};

/// A bare ENet peer, for sending what the match-making client never would.
struct RawPeer {
  ENetHost* host = enet_host_create(nullptr, 1, 3, 0, 0);
  ENetPeer* peer = nullptr;
  bool connected = false, disconnected = false;
  std::uint32_t disconnectData = 0;

  explicit RawPeer(std::uint16_t port, std::uint32_t version = engine::relay::kProtocolVersion) {
    ENetAddress a{};
    enet_address_set_host(&a, "127.0.0.1");
    a.port = port;
    peer = enet_host_connect(host, &a, 3, version);
  }
  ~RawPeer() {
    if (connected && !disconnected) {
      enet_peer_disconnect_now(peer, 0);
      enet_host_flush(host);
    }
    enet_host_destroy(host);
  }
  void Pump(int ms = 1) {
    ENetEvent ev;
    while (enet_host_service(host, &ev, ms) > 0) {
      ms = 0;
      if (ev.type == ENET_EVENT_TYPE_CONNECT) connected = true;
      if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
        disconnected = true;
        disconnectData = ev.data;
      }
      if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
    }
  }
  bool WaitFor(bool RawPeer::*flag, double seconds = 5) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!(this->*flag) && Clock::now() < end) Pump(5);
    return this->*flag;
  }
  void Send(std::uint8_t channel, std::vector<std::uint8_t> bytes) {
    enet_peer_send(peer, channel,
                   enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(host);
  }
};

class RelayLimits : public ::testing::Test {
 protected:
  // One relay serves the whole suite, so its log and any open connections carry over from test to
  // test. Each test therefore looks for a log text that only its own limit writes.
  static void SetUpTestSuite() { relay_ = new Relay(kTightLimits); }
  static void TearDownTestSuite() {
    delete relay_;
    relay_ = nullptr;
  }
  // The relay still lists, creates and joins for well-behaved devices.
  static void ExpectStillServing() {
    MatchMakerClient a(relay_->settings()), b(relay_->settings());
    MatchResult made = Create(a);
    // A failed ASSERT leaves only this helper; the calling test goes on, though it is marked as
    // failed.
    ASSERT_TRUE(made.success) << relay_->process.Log();
    ASSERT_TRUE(Join(b, made.match.networkId).success);
  }
  static Relay* relay_;
};
Relay* RelayLimits::relay_ = nullptr;

TEST_F(RelayLimits, APacketOverTheSizeLimitDropsItsSender) {
  MatchMakerClient host(relay_->settings()), client(relay_->settings());
  Seat hostSeat, clientSeat;
  host.SetEvents(hostSeat.Events());
  client.SetEvents(clientSeat.Events());
  MatchResult made = Create(host);
  ASSERT_TRUE(made.success);
  ASSERT_TRUE(Join(client, made.match.networkId).success);

  // Both sides of the limit: 512 bytes arrive, 513 cost the sender its connection.
  client.Send(0, std::vector<std::uint8_t>(512, 1));
  ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return hostSeat.game.size() == 1; }))
      << "a packet at the limit goes through";
  client.Send(0, std::vector<std::uint8_t>(513, 1));
  ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return clientSeat.lost == 1; }));
  EXPECT_TRUE(PumpUntil({&host}, [&] { return hostSeat.left == 1; })) << "its seat is freed";
  // Still one packet: the oversized one was not passed on to the host.
  EXPECT_EQ(hostSeat.game.size(), 1u);
  EXPECT_TRUE(WaitForLog(relay_->process, "packet of 513 bytes (limit 512)"));
  ExpectStillServing();
}

TEST_F(RelayLimits, AFloodDropsItsSender) {
  MatchMakerClient host(relay_->settings()), client(relay_->settings());
  Seat hostSeat, clientSeat;
  host.SetEvents(hostSeat.Events());
  client.SetEvents(clientSeat.Events());
  MatchResult made = Create(host);
  ASSERT_TRUE(made.success);
  ASSERT_TRUE(Join(client, made.match.networkId).success);

  // The burst allows 50 packets and a second adds 50 more, so 200 sent in one go pass the limit
  // well before the last.
  for (std::uint32_t i = 0; i < 200; ++i) host.Send(0, Numbered(i));
  ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return hostSeat.lost == 1; }));
  EXPECT_TRUE(PumpUntil({&client}, [&] { return clientSeat.left == 1; }))
      << "the flooding host's match ends";
  EXPECT_LT(clientSeat.game.size(), 200u);
  EXPECT_TRUE(WaitForLog(relay_->process, "more than 50 packets a second"));
  ExpectStillServing();
}

TEST_F(RelayLimits, CreatingTooManyMatchesOnOneConnectionDropsIt) {
  MatchMakerClient c(relay_->settings());
  Seat seat;
  c.SetEvents(seat.Events());
  // Each match is given up before the next is made, so it is the number created that counts, not
  // the number held.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(Create(c).success) << i;
    c.LeaveMatch();
  }
  MatchResult third = Create(c);
  EXPECT_FALSE(third.success);
  EXPECT_TRUE(WaitForLog(relay_->process, "more than 2 matches created on one connection"));
  // A new connection, since the relay has dropped the first. The empty list also needs the matches
  // of earlier tests to be gone from the shared relay.
  MatchMakerClient other(relay_->settings());
  EXPECT_TRUE(List(other).matches.empty()) << "the matches given up are gone";
}

TEST_F(RelayLimits, TooManyConnectionsFromOneAddressDropTheNewest) {
  std::vector<std::unique_ptr<RawPeer>> peers;
  for (int i = 0; i < 4; ++i) {
    peers.push_back(std::make_unique<RawPeer>(relay_->port));
    ASSERT_TRUE(peers.back()->WaitFor(&RawPeer::connected)) << i;
  }
  RawPeer fifth(relay_->port);
  // The result is ignored on purpose: whether the relay lets the fifth peer in before dropping it
  // does not matter, only that it ends up disconnected.
  fifth.WaitFor(&RawPeer::connected);
  EXPECT_TRUE(fifth.WaitFor(&RawPeer::disconnected));
  EXPECT_TRUE(WaitForLog(relay_->process, "more than 4 connections from one address"));
  // Flags change only while pumping, so each older peer gets a chance to hear of a disconnect
  // before the check.
  for (auto& p : peers) p->Pump(20);
  for (auto& p : peers) EXPECT_FALSE(p->disconnected);
  // The destructors give up four places; without that the two clients below would be over the
  // limit.
  peers.clear();
  ExpectStillServing();  // the places of those that left are free again
}

TEST_F(RelayLimits, GarbageOnTheControlChannelDropsItsSender) {
  const std::vector<std::vector<std::uint8_t>> garbage{
      {},
      {0xff},
      {1},
      {2, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01},
      std::vector<std::uint8_t>(500, 0x80)};
  // Each sample needs a fresh connection, as the relay drops the one before. The peer is destroyed
  // at the end of each round, so only one is open at a time.
  for (const auto& bytes : garbage) {
    RawPeer p(relay_->port);
    ASSERT_TRUE(p.WaitFor(&RawPeer::connected));
    p.Send(2, bytes);
    EXPECT_TRUE(p.WaitFor(&RawPeer::disconnected)) << bytes.size() << " bytes";
  }
  EXPECT_TRUE(WaitForLog(relay_->process, "malformed control message"));
  ExpectStillServing();
}

TEST_F(RelayLimits, AConnectionNamingAnotherProtocolVersionIsClosedWithTheRelaysOwn) {
  for (std::uint32_t version :
       {0u, engine::relay::kProtocolVersion - 1, engine::relay::kProtocolVersion + 1}) {
    RawPeer p(relay_->port, version);
    p.WaitFor(&RawPeer::connected);
    ASSERT_TRUE(p.WaitFor(&RawPeer::disconnected)) << version;
    EXPECT_EQ(p.disconnectData, engine::relay::kProtocolVersion) << version;
  }
  const std::uint32_t ours = engine::relay::kProtocolVersion;
  EXPECT_TRUE(WaitForLog(relay_->process, "it speaks protocol version " + std::to_string(ours - 1) +
                                              ", this relay " + std::to_string(ours)));
  ExpectStillServing();
}

// A relay of another version, played by the test: it closes every connection with its version.
TEST(RelayVersion, ADeviceRefusedForItsVersionSaysSoInsteadOfALostConnection) {
  ENetAddress a{};
  enet_address_set_host(&a, "127.0.0.1");
  ENetHost* other = nullptr;
  for (int attempt = 0; attempt < 5 && !other; ++attempt) {
    a.port = FreePort(SOCK_DGRAM);
    other = enet_host_create(&a, 2, 3, 0, 0);
  }
  ASSERT_TRUE(other);
  MatchMakerClient::Settings s;
  s.relayPort = a.port;
  MatchMakerClient c(s);
  ListResult r;
  c.ListMatches(0, 10, "", false, 0, 0, [&](bool ok, const std::string& info, const auto&) {
    r = {true, ok, info, {}};
  });
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (!r.answered && Clock::now() < end) {
    ENetEvent ev;
    while (enet_host_service(other, &ev, 1) > 0) {
      if (ev.type == ENET_EVENT_TYPE_CONNECT)
        enet_peer_disconnect(ev.peer, engine::relay::kProtocolVersion + 1);
      if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
    }
    c.Poll(1);
  }
  enet_host_destroy(other);
  EXPECT_TRUE(r.answered);
  EXPECT_FALSE(r.success);
  EXPECT_EQ(r.info, "the relay runs another version of the game");
}

}  // namespace

namespace {

TEST(RelaySlowPeer, ASeatThatStopsTakingPacketsIsDroppedBeforeTheRelayHoldsTooMany) {
  // The packet rate and burst are raised far above the 400 packets sent, which leaves the queue
  // limit of 64 as the one to be reached.
  Relay relay(
      {"--packets-per-second", "100000", "--packet-burst", "100000", "--max-queued-packets", "64"});
  MatchMakerClient host(relay.settings()), client(relay.settings());
  Seat hostSeat, clientSeat;
  host.SetEvents(hostSeat.Events());
  client.SetEvents(clientSeat.Events());
  MatchResult made = Create(host);
  ASSERT_TRUE(made.success);
  ASSERT_TRUE(Join(client, made.match.networkId).success);
  // The host must have heard of the join first, so that a later `left` can only mean this client.
  ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return hostSeat.joined == 1; }));

  // The client stops polling (it acknowledges nothing); the host goes on sending.
  for (std::uint32_t i = 0; i < 400 && hostSeat.left == 0; ++i) {
    host.Send(0, Numbered(i, 1200));
    // Poll(0) moves traffic without waiting and lets the host hear that the seat is gone, which
    // ends the loop early.
    host.Poll(0);
  }
  // Pumps the host alone: polling the client here would let it acknowledge packets and catch up.
  EXPECT_TRUE(PumpUntil({&host}, [&] { return hostSeat.left == 1; }))
      << "the host is told its client is gone";
  EXPECT_TRUE(host.inMatch()) << "the match stays, its seat free";
  EXPECT_TRUE(WaitForLog(relay.process, "cannot keep up"));
}

}  // namespace
