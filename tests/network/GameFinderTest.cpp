// The match finder against a real relay: with no open match it creates one and hosts it, with
// one open it joins the last one listed; a relay that cannot be reached leaves the device idle.
#include "network/GameFinder.h"

#include <gtest/gtest.h>

#include "OnlineDevice.h"

namespace {

using namespace relaytest;
using onlinetest::Logged;
using onlinetest::OnlineDevice;

TEST(GameFinder, WithNoOpenMatchCreatesOneAndHostsItThroughTheRelay) {
  Relay relay;
  OnlineDevice device(relay.settings());
  device.StartMatchMaking();
  ASSERT_TRUE(device.StepUntil([&] { return device.manager->serverActive(); }));
  EXPECT_TRUE(device.manager->localClientActive()) << "the host plays too";
  ASSERT_NE(device.manager->matchMaker(), nullptr);
  EXPECT_TRUE(device.manager->matchMaker()->match()->isHost);

  // Another device sees the match, advertised, for two, and takes its seat.
  engine::MatchMakerClient other(relay.settings());
  ListResult listed = List(other);
  ASSERT_TRUE(listed.success);
  ASSERT_EQ(listed.matches.size(), 1u);
  EXPECT_EQ(listed.matches[0].maxSize, 2u);
  EXPECT_EQ(listed.matches[0].id, device.manager->matchMaker()->match()->networkId);
  ASSERT_TRUE(Join(other, listed.matches[0].id).success);
  EXPECT_TRUE(device.StepUntil([&] { return device.manager->connections().size() == 2; },
                               {&other}))
      << "the host's own connection and the one through the relay";
}

TEST(GameFinder, JoinsTheLastOpenMatchAndConnectsThroughTheRelay) {
  Relay relay;
  engine::MatchMakerClient first(relay.settings()), second(relay.settings());
  ASSERT_TRUE(Create(first).success);
  MatchResult newest = Create(second);
  ASSERT_TRUE(newest.success);
  const auto listed = List(first).matches;
  ASSERT_EQ(listed.size(), 2u);

  OnlineDevice device(relay.settings());
  device.StartMatchMaking();
  ASSERT_TRUE(device.StepUntil([&] { return device.manager->clientConnected(); },
                               {&first, &second}));
  EXPECT_FALSE(device.manager->serverActive());
  EXPECT_EQ(device.manager->matchMaker()->match()->networkId, listed.back().id);
  EXPECT_TRUE(listed.back().id == newest.match.networkId ? second.otherSeatPresent()
                                                         : first.otherSeatPresent());
}

TEST(GameFinder, AFailedListLeavesTheDeviceIdleAndTheNextSessionDirect) {
  engine::MatchMakerClient::Settings nowhere;
  nowhere.relayPort = FreePort(SOCK_DGRAM);  // nothing listens there
  nowhere.timeLimit = std::chrono::milliseconds(300);
  OnlineDevice device(nowhere);
  engine::Log::ClearRecent();
  device.StartMatchMaking();
  ASSERT_TRUE(device.StepUntil([] { return Logged("net: no match list"); }));
  device.world.Step(10);
  EXPECT_FALSE(device.manager->isNetworkActive()) << "nothing is created or joined";
  EXPECT_FALSE(device.manager->matchMaker()->inMatch());
}

TEST(GameFinder, AMatchThatEndsGivesTheNextSessionADirectTransportAgain) {
  Relay relay;
  OnlineDevice device(relay.settings());
  device.StartMatchMaking();
  ASSERT_TRUE(device.StepUntil([&] { return device.manager->serverActive(); }));
  device.manager->StopHost();
  EXPECT_EQ(device.manager->transport(), nullptr);
  EXPECT_FALSE(device.manager->matchMaker()->inMatch()) << "the seat is given up";

  device.manager->networkPort = FreePort(SOCK_DGRAM);
  ASSERT_TRUE(device.manager->StartHost()) << "a LAN game after an online one";
  EXPECT_NE(dynamic_cast<engine::EnetTransport*>(device.manager->transport()), nullptr);
  device.manager->StopHost();
}

}  // namespace
