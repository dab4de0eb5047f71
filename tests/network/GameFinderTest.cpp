// The match finder against a real relay: with no open match it creates one and hosts it, with
// one open it joins the last one listed; a relay that cannot be reached leaves the device idle.
#include "network/GameFinder.h"

#include <gtest/gtest.h>

#include "OnlineDevice.h"
#include "ScriptedRelay.h"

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

// The player leaves the match screen (its Back button) while the relay is still answering: a
// match created for the search after that is given back, not hosted from another screen.
TEST(GameFinder, AMatchThatArrivesAfterThePlayerLeftTheMatchScreenIsGivenBack) {
  using namespace engine::relay;
  onlinetest::ScriptedRelay relay([](const Request& r, const std::string& self) {
    std::vector<std::pair<std::uint8_t, onlinetest::Bytes>> out;
    if (std::holds_alternative<ListMatchesRequest>(r))
      out.push_back({kControlChannel, Encode(MatchListAnswer{RequestIdOf(r), true, "", {}})});
    if (std::holds_alternative<CreateMatchRequest>(r))
      out.push_back({kControlChannel, Encode(MatchAnswer{MatchAnswer::Kind::Created, RequestIdOf(r),
                                                         true, "", 77, self, true})});
    return out;
  });
  auto settings = relay.settings();
  settings.timeLimit = std::chrono::seconds(5);
  OnlineDevice device(settings);
  device.world.engine().SetSceneList({{"MainMenu", [] {}}});
  engine::Log::ClearRecent();
  device.StartMatchMaking();
  // The list is answered; the device asks for a new match, and the player leaves before the
  // relay has read that request.
  ASSERT_TRUE(device.StepUntil([] { return Logged("the relay lists 0 open matches"); }, {},
                               [&] {
                                 if (relay.received.empty()) relay.Pump();
                               }));
  ASSERT_TRUE(device.world.engine().LoadSceneNow("MainMenu"));
  const auto asked = [&](auto kind) {
    return std::count_if(relay.received.begin(), relay.received.end(), [&](const Request& r) {
      return std::holds_alternative<decltype(kind)>(r);
    });
  };
  ASSERT_TRUE(device.StepUntil([&] { return asked(LeaveMatchRequest{}) > 0; }, {},
                               [&] { relay.Pump(); }))
      << "the seat of the match that arrived late is given back";
  EXPECT_EQ(asked(CreateMatchRequest{}), 1);
  EXPECT_TRUE(Logged("the match screen was left before the relay answered"));
  EXPECT_FALSE(device.manager->isNetworkActive()) << "nothing is hosted from the main menu";
  EXPECT_FALSE(device.manager->matchMaker()->inMatch());
}
