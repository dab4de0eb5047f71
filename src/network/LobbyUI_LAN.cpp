/*
 * Shows the LAN games that discovery reports and turns a press on Host or Join into a networked
 * match. While enabled, the lobby listens to GamesListUpdated, and each update rebuilds all the
 * rows. Host and Join both hand PoolSceneManager a callback that starts the network later, when
 * the lobby may be gone, so the callbacks hold the manager and the chosen game themselves. The
 * autoplay paths go through the same button handlers.
 */
#include "network/LobbyUI_LAN.h"

#include "network/LanGameItem.h"
#include "network/NetworkDiscovery_LAN.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkManager.h"
#include "platform/ui/Text.h"
#include "screens/AudioManager.h"
#include "screens/PoolSceneManager.h"

namespace {

// Whether an autoplay run asked the lobby for `role` (--lan host or join) and it is still to do;
// answering yes takes it, so it is done once per run.
bool TakeAutoplay(const char* role) {
  // Static, so the answer outlasts this lobby and a later one finds the role already taken.
  static bool done = false;
  const engine::LaunchOptions& options = engine::LaunchOptions::Current();
  if (done || !options.autoplay || options.lan != role) return false;
  done = true;
  return true;
}

}  // namespace

void LobbyUI_LAN::OnEnable() {
  ShowMsg(noGamesMsg);
  NetworkDiscovery_LAN* discovery = networkDiscovery.get();
  if (!discovery) return;
  // Discovery can outlive the lobby, as it becomes persistent when hosting, so the listener checks
  // a Ref before calling back.
  engine::Ref<LobbyUI_LAN> self(*this);
  listener_ = discovery->GamesListUpdated.AddListener(
      [self](std::vector<LanConnectionInfo> games) {
        if (LobbyUI_LAN* lobby = self.get()) lobby->OnGamesListUpdated(games);
      });
}

// Removing the listener here pairs with OnEnable; otherwise enabling the lobby again would handle
// every update twice.
void LobbyUI_LAN::OnDisable() {
  if (NetworkDiscovery_LAN* discovery = networkDiscovery.get())
    discovery->GamesListUpdated.RemoveListener(listener_);
  listener_ = 0;
}

// The manager must be found before the autoplay press, because HostBtn_OnClick copies
// networkManager into its callback.
void LobbyUI_LAN::OnStart() {
  networkManager.Reset(engine::NetworkManager::Instance());
  if (TakeAutoplay("host")) HostBtn_OnClick();
}

void LobbyUI_LAN::HostBtn_OnClick() {
  AudioManager::ButtonSound();
  // Announcing starts before the scene changes: StartBroadcast makes the discovery object
  // persistent, which lets it survive the load.
  if (NetworkDiscovery_LAN* discovery = networkDiscovery.get()) discovery->StartBroadcast();
  PoolSceneManager* navigation = PoolSceneManager::Instance();
  if (!navigation) return;
  engine::Ref<engine::NetworkManager> manager = networkManager;
  navigation->StartLanMatch([manager] {
    engine::NetworkManager* network = manager.get();
    if (!network) return;
    if (!network->StartHost()) engine::Log::Error("lan: cannot host a game");
  });
}

void LobbyUI_LAN::BackBtn_OnClick() {
  // Does nothing unless this device is announcing; then the discovery object is destroyed.
  if (NetworkDiscovery_LAN* discovery = networkDiscovery.get()) discovery->StopServer();
  AudioManager::ButtonSound();
  if (PoolSceneManager* navigation = PoolSceneManager::Instance()) navigation->GoToMainMenu();
}

// Autoplay joins last, once the message and rows match the list, and takes the first game. An
// empty list doesn't use up its one turn.
void LobbyUI_LAN::OnGamesListUpdated(const std::vector<LanConnectionInfo>& games) {
  std::string listed;
  for (const LanConnectionInfo& game : games)
    listed += (listed.empty() ? "" : " | ") + game.ToString();
  engine::EventLog::Event("lobby", games.empty() ? "no games" : listed);
  if (games.empty())
    ShowMsg(noGamesMsg);
  else
    HideMsg();
  UpdateGamesList(games);
  if (!games.empty() && TakeAutoplay("join")) OnJoinBtnClicked(games.front());
}

void LobbyUI_LAN::UpdateGamesList(const std::vector<LanConnectionInfo>& games) {
  engine::SceneObject* holder = gamesHolder.get();
  if (!holder) return;
  engine::Transform& parent = holder->transform();
  // Counting down keeps the remaining indexes valid even if a destroyed child leaves its parent at
  // once.
  for (int i = parent.childCount() - 1; i >= 0; --i) engine::Destroy(&parent.GetChild(i)->sceneObject());
  engine::Ref<LobbyUI_LAN> self(*this);
  for (const LanConnectionInfo& game : games) {
    engine::SceneObject& row = engine::Instantiate(gameItemPrefab, holder);
    if (LanGameItem* item = row.GetComponent<LanGameItem>())
      item->Init(game, [self](const LanConnectionInfo& chosen) {
        if (LobbyUI_LAN* lobby = self.get()) lobby->OnJoinBtnClicked(chosen);
      });
  }
}

void LobbyUI_LAN::OnJoinBtnClicked(const LanConnectionInfo& game) {
  AudioManager::ButtonSound();
  PoolSceneManager* navigation = PoolSceneManager::Instance();
  if (!navigation) return;
  engine::Ref<engine::NetworkManager> manager = networkManager;
  // The game is captured by value, since the row and the list it came from may be gone when this
  // runs. Address and port must be set before StartClient, which connects to them.
  navigation->StartLanMatch([manager, game] {
    engine::NetworkManager* network = manager.get();
    if (!network) return;
    network->networkAddress = game.ipAddress;
    network->networkPort = game.port;
    if (!network->StartClient()) engine::Log::Error("lan: cannot join " + game.ToString());
  });
}

void LobbyUI_LAN::ShowMsg(const std::string& msg) {
  engine::Text* text = msgTxt.get();
  if (!text) return;
  // HideMsg switches the whole text object off, so setting the words alone would not bring it
  // back.
  text->sceneObject().SetActive(true);
  text->text = msg;
}

void LobbyUI_LAN::HideMsg() {
  if (engine::Text* text = msgTxt.get()) text->sceneObject().SetActive(false);
}
