// The game's side of LAN discovery: the announcement's text, how a heard announcement is read
// into the table of games, when listeners are told, and how long a game stays listed. The
// end-to-end cases run real broadcasters and listeners on the loopback broadcast address.
#include "network/NetworkDiscovery_LAN.h"

#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "support/EngineWorld.h"
#include "support/TestPorts.h"

namespace {

class DiscoveryLan : public testing::Test {
 protected:
  // A discovery component as the lobby has it, on a port of this test's own.
  NetworkDiscovery_LAN& Make(const std::string& name, std::vector<std::vector<LanConnectionInfo>>* told = nullptr) {
    NetworkDiscovery_LAN* made = nullptr;
    world.Build([&] {
      made = &engine::CreateObject(name).AddComponent<NetworkDiscovery_LAN>();
      made->broadcastPort = port;
      made->broadcastAddress = "127.255.255.255";
      if (told)
        made->GamesListUpdated.AddListener(
            [told](std::vector<LanConnectionInfo> games) { told->push_back(std::move(games)); });
    });
    return *made;
  }

  testsupport::EngineWorld world;
  int port = testsupport::TestPort();
};

TEST(DiscoveryLanText, TheAnnouncementIsExactlyTwentyCharacters) {
  struct Case {
    int port;
    std::string name, text;
  };
  for (const Case& c : std::vector<Case>{
           {7777, "Sam", "7777,Sam            "},
           {7777, "", "7777,               "},
           {7777, "ABCDEFGHIJKLMNOPQRST", "7777,ABCDEFGHIJKLMNO"},
           {7777, "Exactly fifteen", "7777,Exactly fifteen"},
           // Characters, not bytes: each letter below is one character of the twenty.
           {7777, "Zoë", "7777,Zoë            "},
           {80, "ééééééééééééééééééé", "80,ééééééééééééééééé"},
       }) {
    EXPECT_EQ(NetworkDiscovery_LAN::BroadcastText(c.port, c.name, 20), c.text) << c.name;
  }
}

TEST_F(DiscoveryLan, AnAnnouncementHeardIsReadIntoTheTable) {
  struct Case {
    std::string from, data;
    bool listed;
    LanConnectionInfo game;
  };
  for (const Case& c : std::vector<Case>{
           {"192.168.1.20", "7777,Sam            ", true, {"192.168.1.20", 7777, "Sam            "}},
           {"::ffff:192.168.1.20", "7777,Sam", true, {"192.168.1.20", 7777, "Sam"}},
           // Everything past the twenty characters is the rest of the service's buffer.
           {"10.0.0.2", "7777,Sam            garbage", true, {"10.0.0.2", 7777, "Sam            "}},
           {"10.0.0.2", " +7777 ,A,B,C", true, {"10.0.0.2", 7777, "A,B,C"}},
           {"10.0.0.2", "hello there", true, {"10.0.0.2", 0, ""}},
           {"10.0.0.2", "77x7,Sam", false, {}},
           {"10.0.0.2", ",Sam", false, {}},
           {"10.0.0.2", "99999999999,Sam", false, {}},
       }) {
    NetworkDiscovery_LAN& discovery = Make("listener");
    world.Step();
    discovery.OnReceivedBroadcast(c.from, c.data);
    ASSERT_EQ(discovery.connections.size(), c.listed ? 1u : 0u) << c.data;
    if (c.listed) {
      EXPECT_EQ(discovery.connections[0].first, c.game) << c.data;
    }
    engine::Destroy(&discovery.sceneObject());
    world.Step();
  }
}

TEST_F(DiscoveryLan, ListenersAreToldOfAdditionsAndRemovalsOnlyAndGamesExpire) {
  std::vector<std::vector<LanConnectionInfo>> told;
  NetworkDiscovery_LAN& discovery = Make("listener", &told);
  world.Step();
  const LanConnectionInfo sam{"10.0.0.2", 7777, "Sam"}, ann{"10.0.0.2", 7777, "Ann"};
  discovery.OnReceivedBroadcast("10.0.0.2", "7777,Sam");
  discovery.OnReceivedBroadcast("10.0.0.2", "7777,Ann");
  // A second name, or another port, on the same address is another game.
  discovery.OnReceivedBroadcast("10.0.0.2", "7778,Ann");
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told[1], (std::vector<LanConnectionInfo>{sam, ann}));
  // Sam goes on announcing every second; Ann stops.
  for (int second = 0; second < 30; ++second) {
    world.StepSeconds(1.0f);
    discovery.OnReceivedBroadcast("10.0.0.2", "7777,Sam");
  }
  ASSERT_EQ(told.size(), 5u) << "one notice per game gone, none for a refresh";
  EXPECT_EQ(told.back(), (std::vector<LanConnectionInfo>{sam}));
  told.back().clear();  // the list is the listener's own
  EXPECT_EQ(discovery.connections.size(), 1u);

  // The last announcement of Sam: the game goes between three and six seconds later.
  const double last = engine::Time::time;
  ASSERT_TRUE(world.StepUntil([&] { return told.size() == 6; }, 60 * 10));
  EXPECT_TRUE(told.back().empty());
  EXPECT_GT(engine::Time::time - last, 3.0 - 1e-3);
  EXPECT_LE(engine::Time::time - last, 6.0 + 0.05);
}

TEST_F(DiscoveryLan, AHostIsHeardByRealListenersAndStopsBeingListedWhenItStops) {
  std::vector<std::vector<LanConnectionInfo>> toldA, toldB;
  NetworkDiscovery_LAN& a = Make("a", &toldA);
  NetworkDiscovery_LAN& b = Make("b", &toldB);
  NetworkDiscovery_LAN& host = Make("host");
  host.broadcastInterval = 100;
  world.Step();
  host.broadcastData = NetworkDiscovery_LAN::BroadcastText(4321, "Zoë", 20);
  host.StartBroadcast();
  ASSERT_TRUE(world.StepUntil([&] { return !toldA.empty() && !toldB.empty(); }, 600));
  world.StepSeconds(10.0f);
  for (auto* told : {&toldA, &toldB}) {
    ASSERT_EQ(told->size(), 1u) << "heard many times, listed once";
    EXPECT_EQ((*told)[0], (std::vector<LanConnectionInfo>{{"127.0.0.1", 4321, "Zoë            "}}));
  }
  EXPECT_TRUE(host.connections.empty()) << "a broadcasting device lists nothing";

  // A listener that stops listening keeps its component; the host's stop ends its object.
  b.StopServer();
  world.Step();
  EXPECT_TRUE(b.isClient());
  engine::Ref<engine::SceneObject> hostObject(host.sceneObject());
  host.StopServer();
  world.Step();
  EXPECT_FALSE(hostObject) << "StopServer ends the announcing object";
  ASSERT_TRUE(world.StepUntil([&] { return toldA.size() == 2; }, 60 * 7));
  EXPECT_TRUE(toldA.back().empty());
  EXPECT_TRUE(a.isClient());
}

TEST_F(DiscoveryLan, ADeviceThatStartsBroadcastingForgetsTheGamesItHeard) {
  std::vector<std::vector<LanConnectionInfo>> told;
  NetworkDiscovery_LAN& other = Make("other");
  other.broadcastInterval = 100;
  NetworkDiscovery_LAN& device = Make("device", &told);
  world.Step();
  other.broadcastData = NetworkDiscovery_LAN::BroadcastText(5000, "Other", 20);
  other.StartBroadcast();
  ASSERT_TRUE(world.StepUntil([&] { return device.connections.size() == 1; }, 600));
  device.StartBroadcast();
  world.StepSeconds(2.0f * device.timeout + 0.1f);
  EXPECT_TRUE(device.connections.empty());
  EXPECT_TRUE(told.back().empty());
}

TEST_F(DiscoveryLan, AFloodOfGamesIsListedOnlyUpToTheCap) {
  NetworkDiscovery_LAN& discovery = Make("listener");
  world.Step();
  for (int i = 0; i < 200; ++i) discovery.OnReceivedBroadcast("10.0.0.2", "7777,n" + std::to_string(i));
  EXPECT_EQ(discovery.connections.size(), discovery.maxGames);
}

}  // namespace
