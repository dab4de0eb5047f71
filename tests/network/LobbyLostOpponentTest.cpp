// A LAN match made through the lobbies of two devices (this one and another game process), the
// other device killed with SIGKILL mid-match, and a third device listening in its lobby: the
// survivor's "Disconnected" pop-up leads back to its lobby, and the third lobby lists no game.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "NetworkedWorld.h"
#include "network/CustomNetworkManager.h"
#include "network/PoolManager_Net.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Scene.h"
#include "platform/net/PeerProcess.h"
#include "platform/ui/Button.h"
#include "screens/NavigationTestKit.h"
#include "screens/PopupHandler.h"
#include "screens/PopupManager.h"
#include "support/TempDirectory.h"
#include "support/TestPorts.h"

namespace {

using nettest::SawLineStartingWith;
using nettest::StepUntil;
using testsupport::TempDirectory;

struct Loss {
  const char* name;
  bool thisDeviceHosts;
};

class LobbyLostOpponent : public ::testing::TestWithParam<Loss> {};

TEST_P(LobbyLostOpponent, TheSurvivorGoesBackToItsLobbyAndNoLobbyListsTheGame) {
  const Loss c = GetParam();
  // The game's port and the lobby's announcements on the port beside it.
  const int gamePort = testsupport::TestPort(testsupport::PortUse::Udp, 2);
  const int broadcastPort = gamePort + 1;
  const std::vector<std::string> lobby = {
      "--headless", "--scene", "Lobby_LAN", "--log-events", "--max-seconds", "100000",
      "--broadcast-address", "127.255.255.255", "--broadcast-port", std::to_string(broadcastPort)};
  const TempDirectory listenerData("lobby"), peerData("lobby");
  nettest::PeerProcess listener = nettest::GameProcess(listenerData.path(), lobby);
  // Listening before any game is announced.
  ASSERT_TRUE(listener.WaitFor("scene: Lobby_LAN", 30.0));
  std::vector<std::string> peerFlags = {"--autoplay", "--lan", c.thisDeviceHosts ? "join" : "host",
                                        "--port", std::to_string(gamePort)};
  peerFlags.insert(peerFlags.end(), lobby.begin(), lobby.end());

  testsupport::World world({.autoplay = true});
  engine::LaunchOptions& options = engine::LaunchOptions::Current();
  options.broadcastPort = broadcastPort;
  options.port = gamePort;
  // Hosting, the lobby presses Host itself; joining, the test taps the game's Join button.
  if (c.thisDeviceHosts) options.lan = "host";
  ASSERT_TRUE(world.LoadScene("Lobby_LAN"));
  nettest::PeerProcess peer = nettest::GameProcess(peerData.path(), peerFlags);
  ASSERT_TRUE(peer.started() && listener.started());
  if (!c.thisDeviceHosts) {
    ASSERT_TRUE(StepUntil(world, [] { return engine::Find("JoinButton") != nullptr; }))
        << peer.Transcript();
    world.Step();
    ASSERT_TRUE(navtest::TapOn(world, "JoinButton"));
  }
  ASSERT_TRUE(StepUntil(world, [&] { return SawLineStartingWith(world, "scene: Game_Net"); }));
  PoolManager_Net* match = nullptr;
  ASSERT_TRUE(StepUntil(world, [&] {
    match = world.Find<PoolManager_Net>(true);
    return match && match->TurnCount() >= 2;
  })) << "the match did not get going; the other device said:\n"
      << (peer.WaitFor("never", 0.5), peer.Transcript());
  ASSERT_TRUE(listener.WaitFor("lobby: IP address: 127.0.0.1, Port: " + std::to_string(gamePort), 10.0))
      << "the third lobby heard the game while it was open:\n" << listener.Transcript();

  CustomNetworkManager::Instance()->transportSettings.timeoutMs = 1000;
  peer.Kill();
  ASSERT_TRUE(StepUntil(world, [&] { return SawLineStartingWith(world, "popup: Disconnected"); }));
  PopupManager::Instance()->popupHandler->positiveBtn->onClick.Invoke();
  ASSERT_TRUE(navtest::ArriveAt(world, "Lobby_LAN", 2000));
  EXPECT_FALSE(CustomNetworkManager::Instance()->isNetworkActive());

  // The third lobby: the game went when the match began and nothing is announced since.
  world.StepSeconds(2.0f);
  ASSERT_TRUE(listener.WaitFor("lobby: no games", 10.0)) << listener.Transcript();
  listener.WaitFor("never", 1.0);  // whatever else it says meanwhile
  const std::string all = listener.Transcript();
  const std::size_t lastGone = all.rfind("lobby: no games");
  EXPECT_EQ(all.find("lobby: IP address", lastGone), std::string::npos)
      << "a game was listed again:\n" << all;
  EXPECT_EQ(all.find("Port: 0,"), std::string::npos) << "the first announcement names the game";
  listener.Kill();
}

// The lobby still lists a game whose host has just been killed: Join waits for that host, and
// when the connection is reported ended the "Disconnected" pop-up leads back to the lobby,
// within ten seconds of the wall clock, and no match against the computer stands in.
TEST(LobbyJoinsAGoneHost, TheDisconnectedPopupLeadsBackToTheLobbyWithinTenSeconds) {
  const int gamePort = testsupport::TestPort(testsupport::PortUse::Udp, 2);
  const int broadcastPort = gamePort + 1;
  const TempDirectory hostData("lobby");
  nettest::PeerProcess host = nettest::GameProcess(
      hostData.path(), {"--headless", "--scene", "Lobby_LAN", "--lan", "host", "--autoplay",
                        "--port", std::to_string(gamePort), "--log-events", "--max-seconds",
                        "100000", "--broadcast-address", "127.255.255.255", "--broadcast-port",
                        std::to_string(broadcastPort)});
  testsupport::World world({.autoplay = false});
  engine::LaunchOptions& options = engine::LaunchOptions::Current();
  options.broadcastPort = broadcastPort;
  ASSERT_TRUE(world.LoadScene("Lobby_LAN"));
  ASSERT_TRUE(StepUntil(world, [] { return engine::Find("JoinButton") != nullptr; }))
      << host.Transcript();
  host.Kill();
  world.Step();
  const auto pressed = std::chrono::steady_clock::now();
  ASSERT_TRUE(navtest::TapOn(world, "JoinButton"));
  ASSERT_TRUE(StepUntil(world, [&] { return SawLineStartingWith(world, "popup: Disconnected"); },
                        200000));
  const double waited =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();
  EXPECT_LT(waited, 10.0) << "the loss is noticed within ten seconds of the wall clock";
  EXPECT_FALSE(SawLineStartingWith(world, "scene: Game_Local"));
  PopupManager::Instance()->popupHandler->positiveBtn->onClick.Invoke();
  ASSERT_TRUE(navtest::ArriveAt(world, "Lobby_LAN", 2000));
  EXPECT_FALSE(CustomNetworkManager::Instance()->isNetworkActive());
  EXPECT_FALSE(SawLineStartingWith(world, "scene: Game_Local"));
}

INSTANTIATE_TEST_SUITE_P(Lan, LobbyLostOpponent,
                         ::testing::Values(Loss{"ClientKilled", true}, Loss{"HostKilled", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
