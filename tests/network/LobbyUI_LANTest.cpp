// The LAN lobby as a player meets it: the message while nothing is listed, one row per game
// announced on the network (real announcements on the loopback broadcast address), Join and
// Back, and Host announcing this device's game.
#include "network/LobbyUI_LAN.h"

#include <gtest/gtest.h>

#include "network/LanGameItem.h"
#include "network/MatchMakerPlayerUI.h"
#include "network/NetworkDiscovery_LAN.h"
#include "match/PoolManager_Local.h"
#include "platform/core/LaunchOptions.h"
#include "platform/net/NetworkManager.h"
#include "platform/ui/Text.h"
#include "profile/PlayerInfo.h"
#include "platform/ui/RectTransform.h"
#include "screens/NavigationTestKit.h"
#include "screens/PoolSceneManager.h"
#include "support/TestPorts.h"

namespace {

class LobbyTest : public testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<testsupport::World>();
    // The world sets the run's options (the broadcast address and ports of this test's own); the
    // lobby's discovery reads them when it is made.
    ASSERT_EQ(engine::LaunchOptions::Current().broadcastAddress, "127.255.255.255");
    ASSERT_TRUE(world->LoadScene("Lobby_LAN"));
    world->Step();
    lobby = world->Find<LobbyUI_LAN>();
    ASSERT_NE(lobby, nullptr);
  }
  void TearDown() override { world.reset(); }

  // Another device on the network announcing its game.
  engine::SceneObject& Announce(int port, const std::string& name) {
    engine::SceneObject& object = engine::CreateObject("OtherHost");
    object.MarkPersistent();
    auto& host = object.AddComponent<engine::NetworkDiscovery>();
    host.broadcastInterval = 200;
    host.broadcastData = NetworkDiscovery_LAN::BroadcastText(port, name, 20);
    EXPECT_TRUE(host.Initialize() && host.StartAsServer());
    return object;
  }

  std::vector<std::string> Rows() {
    std::vector<std::string> names;
    for (LanGameItem* item : engine::FindObjectsOfType<LanGameItem>())
      names.push_back(item->nameTxt->text);
    return names;
  }
  bool MessageShown() {
    return lobby->msgTxt->sceneObject().activeInHierarchy() && lobby->msgTxt->text == "No games found.";
  }

  std::unique_ptr<testsupport::World> world;
  LobbyUI_LAN* lobby = nullptr;
};

TEST_F(LobbyTest, ListsTheGamesAnnouncedAndTheMessageWhenThereAreNone) {
  EXPECT_TRUE(MessageShown()) << "before any notice";
  EXPECT_TRUE(Rows().empty());

  engine::SceneObject& first = Announce(7777, "Sam");
  ASSERT_TRUE(world->StepUntil([&] { return Rows().size() == 1; }, 300));
  EXPECT_FALSE(lobby->msgTxt->sceneObject().activeInHierarchy());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Sam            "}));

  // A 25-letter name behind a four-digit port: the announcement carries its first 15 letters.
  engine::SceneObject& second = Announce(7778, "ABCDEFGHIJKLMNOPQRSTUVWXY");
  ASSERT_TRUE(world->StepUntil([&] { return Rows().size() == 2; }, 300));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Sam            ", "ABCDEFGHIJKLMNO"}));

  engine::Destroy(&first);
  ASSERT_TRUE(world->StepUntil([&] { return Rows().size() == 1; }, 60 * 7));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"ABCDEFGHIJKLMNO"}));
  engine::Destroy(&second);
  ASSERT_TRUE(world->StepUntil([&] { return Rows().empty(); }, 60 * 7));
  EXPECT_TRUE(MessageShown()) << "back when the last game goes";
}

// Six games are more than the card shows at once: the list scrolls, and the last one can be
// brought into view and joined by touch like the first.
TEST_F(LobbyTest, EveryGameOfALongListCanBeReachedAndJoined) {
  std::vector<LanConnectionInfo> games;
  const int port = testsupport::TestPort();
  for (int i = 0; i < 6; ++i) games.push_back({"127.0.0.1", port, "Player " + std::to_string(i)});
  lobby->UpdateGamesList(games);
  world->Step(2);
  std::vector<LanGameItem*> rows = engine::FindObjectsOfType<LanGameItem>();
  ASSERT_EQ(rows.size(), 6u);
  engine::RectTransform* view =
      lobby->gamesHolder->transform().parent()->sceneObject().GetComponent<engine::RectTransform>();
  const engine::Rect shown = view->screenRect();
  auto joinOf = [](LanGameItem* row) {
    return row->transform().Find("JoinButton")->sceneObject().GetComponent<engine::RectTransform>();
  };
  auto inView = [&](LanGameItem* row) { return shown.Contains(joinOf(row)->screenRect().Center()); };
  EXPECT_TRUE(inView(rows.front()));
  EXPECT_FALSE(inView(rows.back())) << "the card shows fewer than six";
  // A finger pushes the list up until the last game is in view.
  for (int drag = 0; drag < 6 && !inView(rows.back()); ++drag) {
    world->Drag(0, shown.Center() + engine::Vec2(0.0f, -shown.height * 0.3f),
                shown.Center() + engine::Vec2(0.0f, shown.height * 0.3f));
    world->StepSeconds(0.5f);
  }
  ASSERT_TRUE(inView(rows.back()));
  world->Tap(joinOf(rows.back())->screenRect().Center());
  world->Step();
  PoolSceneManager* navigation = PoolSceneManager::Instance();
  ASSERT_NE(navigation, nullptr);
  EXPECT_TRUE(navigation->IsChangingScene()) << "the last game joined";
}

TEST_F(LobbyTest, BackLeavesForTheMainMenu) {
  ASSERT_TRUE(navtest::TapOn(*world, "BackButton"));
  EXPECT_TRUE(navtest::ArriveAt(*world, "MainMenu", 120));
  EXPECT_EQ(engine::FindObjectOfType<NetworkDiscovery_LAN>(), nullptr);
}

TEST_F(LobbyTest, HostAnnouncesThisDevicesGameWithItsPortAndName) {
  NetworkDiscovery_LAN* discovery = world->Find<NetworkDiscovery_LAN>();
  ASSERT_NE(discovery, nullptr);
  std::vector<std::vector<LanConnectionInfo>> heard;
  engine::SceneObject& listenerObject = engine::CreateObject("OtherLobby");
  listenerObject.MarkPersistent();
  auto& listener = listenerObject.AddComponent<NetworkDiscovery_LAN>();
  listener.GamesListUpdated.AddListener(
      [&](std::vector<LanConnectionInfo> games) { heard.push_back(std::move(games)); });
  world->Step();
  ASSERT_TRUE(navtest::TapOn(*world, "HostButton"));
  ASSERT_TRUE(world->StepUntil([&] { return !heard.empty(); }, 300));
  ASSERT_EQ(heard.back().size(), 1u);
  const int port = engine::LaunchOptions::Current().port;
  EXPECT_EQ(heard.back()[0].port, port);
  const std::string text =
      NetworkDiscovery_LAN::BroadcastText(port, PlayerInfo::Instance()->PlayerName(), 20);
  EXPECT_EQ(heard.back()[0].name, text.substr(text.find(',') + 1));
  EXPECT_TRUE(discovery->isServer());
}

// Hosting and nobody comes yet: the host goes on announcing and serving until a person joins or
// its player presses Back, which ends both, so no other lobby is left with a game that is not
// there.
TEST_F(LobbyTest, AHostWaitsForAPersonUntilItsPlayerPressesBack) {
  engine::LaunchOptions::Current().port = testsupport::TestPort();
  ASSERT_TRUE(world->LoadScene("Lobby_LAN"));
  world->Step();
  ASSERT_TRUE(navtest::TapOn(*world, "HostButton"));
  ASSERT_TRUE(navtest::ArriveAt(*world, "Game_Net", 600));
  engine::NetworkManager* manager = engine::NetworkManager::Instance();
  ASSERT_TRUE(world->StepUntil([&] { return manager->isNetworkActive(); }, 60));
  // Past where an online wait gives up (the wait keeps the wall clock's pace: a few seconds).
  world->StepSeconds(MatchMakerPlayerUI::WAIT_FOR_OPPONENT_SECONDS + 2.0f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game_Net");
  EXPECT_TRUE(manager->serverActive());
  NetworkDiscovery_LAN* discovery = engine::FindObjectOfType<NetworkDiscovery_LAN>(true);
  ASSERT_NE(discovery, nullptr);
  EXPECT_TRUE(discovery->isServer()) << "still announced";

  ASSERT_TRUE(navtest::TapOn(*world, "BackButton"));
  ASSERT_TRUE(navtest::ArriveAt(*world, "Lobby_LAN", 600));
  EXPECT_FALSE(manager->isNetworkActive());
  for (NetworkDiscovery_LAN* d : engine::FindObjectsOfType<NetworkDiscovery_LAN>())
    EXPECT_FALSE(d->isServer()) << "no announcement left";
}

}  // namespace
