/*
 * Runs several discovery components in one engine and lets them talk over real loopback
 * broadcasts. The fixture gives them the same port and a short interval, RunFor ticks the engine
 * while datagrams travel, and each Listener stores what reached it. The tests check who hears
 * whom, what a change of role does, and which datagrams are dropped. The last one also feeds
 * damaged bytes straight to the decoder, where no timing is involved.
 */
#include <gtest/gtest.h>

#include "NetTestKit.h"
#include "platform/net/NetworkDiscovery.h"
#include "support/TestPorts.h"

using namespace engine;

namespace {

// Notes every announcement it hears.
struct Listener : NetworkDiscovery {
  // Pairs of sender address and announced text, oldest first.
  std::vector<std::pair<std::string, std::string>> heard;
  void OnReceivedBroadcast(const std::string& from, const std::string& data) override {
    heard.emplace_back(from, data);
  }
};

class Discovery : public ::testing::Test {
 protected:
  // The defaults match between listeners, so a test changes just the one value that should make a
  // datagram foreign.
  Listener& Make(const std::string& name, int key = 2222, int version = 1, int subVersion = 1) {
    auto& d = engine.CreateObject(name).AddComponent<Listener>();
    d.broadcastPort = port;
    d.broadcastKey = key;
    d.broadcastVersion = version;
    d.broadcastSubVersion = subVersion;
    // At 50 ms a run of 0.3 s has room for about six announcements, well above the two that the
    // first test asks for.
    d.broadcastInterval = 50;
    // Linux hands a datagram for the loopback broadcast address to every listener on the port.
    d.broadcastAddress = "127.255.255.255";
    return d;
  }
  void RunFor(double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) nettest::RealFrame(engine);
  }

  Engine engine;
  int port = testsupport::TestPort();
};

}  // namespace

TEST_F(Discovery, ListenersHearAnnouncementsWithTheSendersAddress) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  Listener& host = Make("host");
  ASSERT_TRUE(a.StartAsClient());
  ASSERT_TRUE(b.StartAsClient());
  // The trailing spaces and the characters outside ASCII must come back unchanged, so neither
  // trimming nor a narrow encoding would pass.
  host.broadcastData = "7777,Zoë ✓           ";
  ASSERT_TRUE(host.StartAsServer());
  EXPECT_TRUE(host.isServer() && a.isClient());
  RunFor(0.3);
  for (Listener* l : {&a, &b}) {
    // Asserted, not just expected, because the next lines read the first element.
    ASSERT_GE(l->heard.size(), 2u) << "one announcement every interval";
    EXPECT_EQ(l->heard[0].first, "127.0.0.1");
    EXPECT_EQ(l->heard[0].second, "7777,Zoë ✓           ");
  }
  EXPECT_TRUE(host.heard.empty()) << "a broadcasting device hears nothing";
}

TEST_F(Discovery, ADeviceThatStartsBroadcastingStopsHearingOthers) {
  Listener& other = Make("other");
  Listener& me = Make("me");
  other.broadcastData = "7777,Other";
  ASSERT_TRUE(other.StartAsServer());
  ASSERT_TRUE(me.StartAsClient());
  RunFor(0.2);
  ASSERT_FALSE(me.heard.empty());
  // Switches role directly from listening, without StopBroadcast in between. The count is taken
  // before another frame runs, so anything heard afterwards would show.
  ASSERT_TRUE(me.StartAsServer());
  std::size_t before = me.heard.size();
  RunFor(0.3);
  EXPECT_EQ(me.heard.size(), before);
  me.StopBroadcast();
  EXPECT_FALSE(me.running());
}

TEST_F(Discovery, DatagramsOfAnotherKeyOrVersionOrMalformedOnesAreIgnored) {
  Listener& me = Make("me");
  // Listens before the others start, so silence cannot be blamed on a late start.
  ASSERT_TRUE(me.StartAsClient());
  Listener& wrongKey = Make("key", 1111);
  Listener& wrongVersion = Make("version", 2222, 2);
  Listener& wrongSub = Make("sub", 2222, 1, 7);
  for (Listener* l : {&wrongKey, &wrongVersion, &wrongSub}) ASSERT_TRUE(l->StartAsServer());
  RunFor(0.3);
  EXPECT_TRUE(me.heard.empty());

  // The decoder alone: a good datagram, then damaged copies of it.
  auto good = me.EncodeDatagram("7777,Sam");
  // A header of 12 bytes, then two bytes for each UTF-16 unit: "7777,Sam" has 8 units, which makes
  // 28 bytes.
  ASSERT_EQ(good.size(), 12u + 2 * 8);
  EXPECT_EQ(good[12], '7');
  EXPECT_EQ(good[13], 0) << "code units low byte first";
  EXPECT_EQ(me.DecodeDatagram(good), "7777,Sam");
  auto odd = good;
  // Leaves 27 bytes, so the last code unit is cut in half.
  odd.pop_back();
  auto shortHeader = std::vector<std::uint8_t>(good.begin(), good.begin() + 8);
  auto loneSurrogate = good;
  // Low byte first, these two bytes form 0xDC00, the second half of a surrogate pair with no first
  // half before it.
  loneSurrogate[12] = 0x00;
  loneSurrogate[13] = 0xDC;
  auto huge = good;
  // The length is even and the filler reads as the valid unit 0x2020, so the size is the one thing
  // wrong here.
  huge.resize(4096, 0x20);
  for (const auto& bad : {odd, shortHeader, loneSurrogate, huge})
    EXPECT_FALSE(me.DecodeDatagram(bad).has_value());
  // A character beyond 16 bits takes a surrogate pair, so one symbol adds 4 bytes, not 2.
  auto pair = me.EncodeDatagram("🎱");
  ASSERT_EQ(pair.size(), 12u + 4);
  EXPECT_EQ(me.DecodeDatagram(pair), "🎱");
}
