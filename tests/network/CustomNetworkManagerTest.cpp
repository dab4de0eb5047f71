// The connection manager with a real second device: another game process on loopback, hosting
// or joining, killed with SIGKILL in the middle of a match or, online, before the break.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "NetworkedWorld.h"
#include "network/CustomNetworkManager.h"
#include "network/PoolManager_Net.h"
#include "platform/core/Scene.h"
#include "platform/net/NetworkManager.h"
#include "platform/net/PeerProcess.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/PlayerInfo.h"
#include "screens/PoolSceneManager.h"
#include "screens/PopupHandler.h"
#include "screens/PopupManager.h"
#include "support/TempDirectory.h"
#include "support/TestPorts.h"
#include "support/World.h"

using nettest::Saw;
using nettest::StepUntil;
using testsupport::TempDirectory;
using testsupport::World;

namespace {

constexpr const char* kDisconnectedPopup =
    "popup: Disconnected | You were disconnected. This might have happened because:\\n\\n - Your "
    "opponent left the match.\\n - There was an issue with your network.";

// The other device: a headless game in the networked match scene, the computer at its turns.
nettest::PeerProcess Peer(const std::string& role, int port, const std::string& dataDir) {
  return nettest::GameProcess(dataDir, {"--headless", "--scene", "Game_Net", "--lan", role,
                                        "--port", std::to_string(port), "--autoplay",
                                        "--log-events", "--max-seconds", "100000"});
}

// This device's connection manager, to meet the other device on loopback at `port`.
CustomNetworkManager* ManagerOnLoopback(int port) {
  CustomNetworkManager* manager = CustomNetworkManager::Instance();
  if (!manager) return nullptr;
  manager->networkPort = port;
  manager->networkAddress = "127.0.0.1";
  // A killed process answers nothing; a second without a word is enough to call it gone.
  manager->transportSettings.timeoutMs = 1000;
  return manager;
}

struct Case {
  const char* name;
  bool thisDeviceHosts;
};

class LostOpponent : public ::testing::TestWithParam<Case> {};

TEST_P(LostOpponent, ShowsTheDisconnectedPopupWhoseOkLeavesForTheLobby) {
  const Case c = GetParam();
  World world({.scene = "Game_Net", .autoplay = true});
  const int port = testsupport::TestPort();
  CustomNetworkManager* manager = ManagerOnLoopback(port);
  ASSERT_NE(manager, nullptr);

  const TempDirectory peerData("peer");
  nettest::PeerProcess peer = Peer(c.thisDeviceHosts ? "join" : "host", port, peerData.path());
  ASSERT_TRUE(peer.started());
  if (c.thisDeviceHosts) {
    ASSERT_TRUE(manager->StartHost());
  } else {
    ASSERT_TRUE(peer.WaitFor("scene: Game_Net", 30.0));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(manager->StartClient());
  }

  PoolManager_Net* match = world.Find<PoolManager_Net>(true);
  ASSERT_NE(match, nullptr);
  // In the middle of the match: the break has been played and the next turn given.
  ASSERT_TRUE(StepUntil(world, [&] { return match->TurnCount() >= 2; }))
      << "the match did not get going; the other device said:\n" << peer.Transcript();
  ASSERT_FALSE(Saw(world, kDisconnectedPopup));

  peer.Kill();
  ASSERT_TRUE(StepUntil(world, [&] { return Saw(world, kDisconnectedPopup); }));
  PopupHandler* popup = PopupManager::Instance()->popupHandler.get();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->positiveBtnTxt->text, "OK");
  EXPECT_FALSE(popup->negativeBtn->sceneObject().activeSelf()) << "only OK is offered";
  const int turns = match->TurnCount();
  world.StepSeconds(30.0f);
  EXPECT_EQ(match->TurnCount(), turns) << "the match stopped where it was";

  popup->positiveBtn->onClick.Invoke();
  world.Step(2);
  EXPECT_FALSE(manager->isNetworkActive()) << "OK leaves the networked game";
  // OK leads to the LAN lobby (while the build has none, the navigation says it is not ready).
  const bool lobbyBuilt = PoolSceneManager::CanLoad("Lobby_LAN");
  ASSERT_TRUE(StepUntil(world, [&] {
    return lobbyBuilt ? Saw(world, "scene: Lobby_LAN")
                      : Saw(world, std::string("popup: ") + PoolSceneManager::NOT_READY_HEADING +
                                       " | " + PoolSceneManager::NOT_READY_MESSAGE);
  }));
  EXPECT_FALSE(Saw(world, "scene: MainMenu"));
}

INSTANTIATE_TEST_SUITE_P(Lan, LostOpponent,
                         ::testing::Values(Case{"ClientKilled", true}, Case{"HostKilled", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A match that has begun takes nobody else: a third device that connects is refused (it hears
// its connection end, the "Disconnected" pop-up), and the match goes on between its two players.
TEST(LateJoiner, IsRefusedOnceTheMatchHasBegun) {
  World world({.scene = "Game_Net", .autoplay = true});
  const int port = testsupport::TestPort();
  CustomNetworkManager* manager = ManagerOnLoopback(port);
  ASSERT_NE(manager, nullptr);
  const TempDirectory peerData("peer"), lateData("late");
  nettest::PeerProcess peer = Peer("join", port, peerData.path());
  ASSERT_TRUE(peer.started());
  ASSERT_TRUE(manager->StartHost());
  PoolManager_Net* match = world.Find<PoolManager_Net>(true);
  ASSERT_NE(match, nullptr);
  ASSERT_TRUE(StepUntil(world, [&] { return match->TurnCount() >= 1; }))
      << "the match did not get going; the other device said:\n" << peer.Transcript();

  nettest::PeerProcess late = Peer("join", port, lateData.path());
  bool told = false;
  ASSERT_TRUE(StepUntil(world, [&] {
    told = told || late.WaitFor("popup: Disconnected", 0.002);
    return told;
  }, 40000)) << late.Transcript();
  EXPECT_EQ(match->Players().size(), 2u);
  EXPECT_TRUE(StepUntil(world, [&] { return manager->connections().size() == 2u; }, 2000))
      << "this device and its opponent only";
  EXPECT_FALSE(Saw(world, kDisconnectedPopup)) << "a refused newcomer is nobody's loss";
  const int turns = match->TurnCount();
  ASSERT_TRUE(StepUntil(world, [&] { return match->TurnCount() > turns || match->IsGameConcluded(); }))
      << "the match goes on";
}

// Online, the opponent gone before the break has been played: a draw, "Game is draw!" and the
// same pop-up, whose OK leads to the main menu; nobody is paid. This device hosts and does not
// shoot, so the break is still to come when the other device vanishes.
TEST(OnlineLostOpponent, BeforeTheBreakTheMatchIsADrawWithThePopup) {
  World world({.scene = "Game_Net", .autoplay = false});
  const int port = testsupport::TestPort();
  CustomNetworkManager* manager = ManagerOnLoopback(port);
  ASSERT_NE(manager, nullptr);
  PlayerInfo* profile = world.Find<PlayerInfo>(true);
  ASSERT_NE(profile, nullptr);
  const float coins = profile->CoinBalance();

  const TempDirectory peerData("peer");
  nettest::PeerProcess peer = Peer("join", port, peerData.path());
  ASSERT_TRUE(peer.started());
  ASSERT_TRUE(manager->StartHost());
  PoolManager_Net* match = world.Find<PoolManager_Net>(true);
  ASSERT_NE(match, nullptr);
  ASSERT_TRUE(StepUntil(world, [&] { return match->TurnCount() >= 1; }))
      << "the match did not get going; the other device said:\n" << peer.Transcript();
  ASSERT_EQ(match->TurnCount(), 1) << "the break must still be to come";

  PoolManager::isOnline = true;
  peer.Kill();
  // Frames with real time between them, so that the silence counts, but few of the match's own
  // seconds, so that the break's shot clock is far from running out.
  bool popup = false;
  for (int frame = 0; frame < 1000 && !popup; ++frame) {
    world.Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    popup = Saw(world, kDisconnectedPopup);
  }
  ASSERT_TRUE(popup);
  EXPECT_EQ(match->TurnCount(), 1);
  // The draw's toast waits for the turn's toast still showing.
  EXPECT_TRUE(StepUntil(world, [&] { return Saw(world, "toast: Game is draw!"); }, 2000));
  EXPECT_FLOAT_EQ(profile->CoinBalance(), coins) << "a draw pays nobody";

  PopupHandler* handler = PopupManager::Instance()->popupHandler.get();
  ASSERT_NE(handler, nullptr);
  handler->positiveBtn->onClick.Invoke();
  EXPECT_TRUE(StepUntil(world, [&] { return Saw(world, "scene: MainMenu"); }, 2000));
  EXPECT_FALSE(manager->isNetworkActive());
  PoolManager::isOnline = false;
}

}  // namespace
