#include "network/CustomNetworkManager.h"

#include "match/Participant.h"
#include "match/PoolManager.h"
#include "network/NetworkDiscovery_LAN.h"
#include "network/PoolManager_Net.h"
#include "network/Player_Net.h"
#include "players/Player.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkDiscovery.h"
#include "screens/AudioManager.h"
#include "screens/PoolSceneManager.h"
#include "screens/PopupManager.h"

#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <utility>

engine::Template CustomNetworkManager::Prefab() {
  return {"NetworkManager", [](engine::SceneObject& root) {
            auto& manager = root.AddComponent<CustomNetworkManager>();
            manager.maxConnections = 4;
            // A phone that stops answering (or a host that never answers a join) is given up
            // after six seconds of the wall clock, so the player hears of it within ten.
            manager.transportSettings.timeoutMs = 6000;
            manager.internetCheck = engine::InternetCheckSettings::Load();
          }};
}

CustomNetworkManager& CustomNetworkManager::Provide() {
  if (CustomNetworkManager* live = Instance()) return *live;
  return *engine::Instantiate(Prefab()).GetComponent<CustomNetworkManager>();
}

CustomNetworkManager* CustomNetworkManager::Instance() {
  return dynamic_cast<CustomNetworkManager*>(engine::NetworkManager::Instance());
}

void CustomNetworkManager::OnCreate() { engine::NetworkManager::OnCreate(); }

void CustomNetworkManager::StartFromCommandLine() {
  static bool started = false;
  const engine::LaunchOptions& options = engine::LaunchOptions::Current();
  if (started || options.lan.empty() || options.scene != "Game_Net") return;
  started = true;
  networkPort = options.port;
  networkAddress = options.connectAddress;
  PoolManager::isOnline = false;
  const bool host = options.lan == "host";
  // After the scene's networked objects have been taken in, at the end of its build.
  Schedule(0.0f, [this, host] {
    if (isNetworkActive()) return;
    if (host ? !StartHost() : !StartClient())
      engine::Log::Error(host ? "lan: cannot host a game" : "lan: cannot join the game");
  });
}

void CustomNetworkManager::OnServerAddPlayer(engine::NetworkConnection& connection) {
  const PoolManager_Net* match = engine::FindObjectOfType<PoolManager_Net>(true);
  if (!connection.isLocal() && match && match->HasBegun()) {
    engine::Log::Warn(engine::Str("net: connection ", connection.connectionId,
                                  " refused: the match has begun"));
    refused_.insert(connection.connectionId);
    if (engine::Transport* link = transport()) link->Disconnect(connection.connectionId);
    return;
  }
  engine::NetworkManager::OnServerAddPlayer(connection);
}

// ---- Lost connections ----

void CustomNetworkManager::OnServerDisconnect(engine::NetworkConnection& connection) {
  // The continuation may run after the check, when the layer no longer lists the connection;
  // the default handling only needs its id.
  const int id = connection.connectionId;
  if (refused_.erase(id) > 0) {
    ServerDisconnectDefault(connection);
    return;
  }
  auto continuation = [id] {
    engine::NetworkConnection ended(id, std::string());
    if (CustomNetworkManager* manager = Instance()) manager->ServerDisconnectDefault(ended);
  };
  if (connection.serviceLost)
    HandleServerLost(continuation);
  else
    HandleDisconnection(continuation);
}

void CustomNetworkManager::OnClientDisconnect(engine::NetworkConnection& connection) {
  auto continuation = [] {
    CustomNetworkManager* manager = Instance();
    if (manager && manager->clientActive()) manager->StopClient();
  };
  if (connection.serviceLost)
    HandleServerLost(continuation);
  else
    HandleDisconnection(continuation);
}

// The opponent may well still be there: neither side can tell who dropped, so neither wins and
// no coins move, and both devices say the same.
void CustomNetworkManager::HandleServerLost(std::function<void()> continuation) {
  auto* match = engine::FindObjectOfType<PoolManager_Net>(true);
  poolManager.Reset(match);
  if (!match || match->IsGameConcluded()) {
    continuation();
    return;
  }
  engine::Log::Info("net: the connection to the match server was lost; nobody wins");
  StopMatchSequences(*match);
  match->ConcludeGameServerLostLocal();
  continuation();
}

void CustomNetworkManager::StopMatchSequences(PoolManager& match) {
  match.StopAllSequences();
  // The players' own turns stop too: the computer, playing this device's turn, would otherwise
  // take its shot and the match would go on behind the pop-up.
  for (const engine::Ref<Participant>& participant : match.Players())
    if (Player* player = Player::Of(participant.get())) player->StopAllSequences();
}

void CustomNetworkManager::HandleDisconnection(std::function<void()> continuation) {
  // The controller waits inactive until this device hosts or has joined: a host that never
  // answered a join is a lost connection of the match scene all the same.
  poolManager.Reset(engine::FindObjectOfType<PoolManager>(true));
  if (!poolManager) {
    continuation();
    return;
  }
  // A match already decided stays as it is: the other device leaving its result screen is no
  // disconnection, and nothing needs asking.
  if (poolManager->IsGameConcluded()) {
    continuation();
    return;
  }
  StopMatchSequences(*poolManager);

  if (!PoolManager::isOnline) {
    ShowDisconnectPopup();
    if (auto* networked = dynamic_cast<PoolManager_Net*>(poolManager.get()))
      networked->EndHeadlessAutoplayRun();
    continuation();
    return;
  }
  if (!poolManager->IsBreakDone()) {
    ConcludeWithoutOpponent(*poolManager, nullptr);
    continuation();
    return;
  }
  // The side that still reaches the internet takes it to be the other side that dropped.
  engine::Ref<PoolManager> match = poolManager;
  CheckInternetConnection([match, continuation = std::move(continuation)](bool online) {
    if (PoolManager* controller = match.get()) {
      Participant* local = controller->GetLocalPlayer();
      Participant* winner =
          online ? local : (local ? controller->GetOtherPlayer(*local) : nullptr);
      ConcludeWithoutOpponent(*controller, winner);
    }
    continuation();
  });
}

// The host tells its conclusions to every device, its own client included, which hears it a
// frame later; by then the default handling of the lost connection has removed the opponent's
// player, and a win of the opponent would find no winner. With the opponent gone there is no
// one else to tell, so the result is shown here at once (a later word of it changes nothing).
void CustomNetworkManager::ConcludeWithoutOpponent(PoolManager& match, Participant* winner) {
  auto* networked = dynamic_cast<PoolManager_Net*>(&match);
  if (!networked) {
    match.ConcludeGame(winner);
    return;
  }
  if (winner)
    networked->ConcludeGameLocal(winner->netId());
  else
    networked->ConcludeGameDrawLocal();
}

void CustomNetworkManager::ShowDisconnectPopup() {
  PopupManager* popups = PopupManager::Instance();
  if (!popups) return;
  popups->ShowPopup(DISCONNECT_HEADING, DISCONNECT_MESSAGE, "OK", "", DisconnectPopupOk, nullptr,
                    nullptr);
}

void CustomNetworkManager::ShowServerLostPopup() {
  PopupManager* popups = PopupManager::Instance();
  if (!popups) return;
  popups->ShowPopup(DISCONNECT_HEADING, SERVER_LOST_MESSAGE, "OK", "", DisconnectPopupOk, nullptr,
                    nullptr);
}

void CustomNetworkManager::DisconnectPopupOk() {
  if (CustomNetworkManager* manager = Instance()) manager->CleanAndStopHost();
  AudioManager::ButtonSound();
  if (PopupManager* popups = PopupManager::Instance()) popups->HidePopup();
  PoolSceneManager* navigation = PoolSceneManager::Instance();
  if (!navigation) return;
  if (PoolManager::isOnline)
    navigation->GoToMainMenu();
  else
    navigation->GoToLanLobby();
}

// ---- Leaving ----

void CustomNetworkManager::CleanAndStopHost() {
  if (!PoolManager::isOnline) NetworkDiscovery_LAN::StopLanAnnouncement();
  StopHost();
  refused_.clear();
}

// ---- The internet check ----

void CustomNetworkManager::CheckInternetConnection(std::function<void(bool)> callback) {
  StartSequence(CheckInternetCo(std::move(callback)));
}

engine::Sequence CustomNetworkManager::CheckInternetCo(std::function<void(bool)> callback) {
  co_await engine::CheckInternet(internetCheck, std::move(callback));
}

// ---- Waiting for the other device ----

void CustomNetworkManager::OnUpdate() {
  const auto now = std::chrono::steady_clock::now();
  const auto last = lastFrame_;
  lastFrame_ = now;
  if (!engine::Engine::Get().headless()) return;
  const float share = WallClockShare();
  if (share <= 0.0f) return;
  const auto frame = std::chrono::duration<float>(engine::Time::unscaledDeltaTime * share);
  const auto due = last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame);
  if (last.time_since_epoch().count() == 0 || due <= now) return;
  std::this_thread::sleep_until(due);
  // The next frame is due one frame after this one's slot, not after the moment it began:
  // counted from before the sleep, two frames would pass in each frame's time.
  lastFrame_ = due;
}

float CustomNetworkManager::WallClockShare() const {
  // A lobby listening for games, or a game announced.
  if (engine::NetworkDiscovery::Instances() > 0 &&
      engine::FindObjectOfType<engine::NetworkDiscovery>(true))
    return 1.0f;
  // The controller waits inactive until this device hosts or has joined; the wait counts then too.
  PoolManager_Net* match =
      PoolManager_Net::Instances() > 0 ? engine::FindObjectOfType<PoolManager_Net>(true) : nullptr;
  if (!match) return 0.0f;
  // After the result all that is left is waiting on the other device (its last positions, its
  // leaving), and a clock racing meanwhile would run out a headless run's --max-seconds.
  if (match->IsGameConcluded() || match->Players().size() < 2) return 1.0f;
  for (const engine::Ref<Participant>& participant : match->Players()) {
    const auto* player = dynamic_cast<const Player_Net*>(participant.get());
    if (!player || player->isLocalPlayer()) continue;
    // Until its device has said how it keeps time, it is still being waited for.
    if (!player->ClockKnown() || player->RunsInRealTime()) return 1.0f;
  }
  const bool silent =
      isNetworkActive() && std::chrono::steady_clock::now() - lastHeard() > SILENCE;
  return silent ? 1.0f / SILENT_SPEEDUP : 0.0f;
}

// ---- The background ----

void CustomNetworkManager::OnApplicationPause(bool paused) {
  if (!paused) return;
  PoolManager_Net* match = engine::FindObjectOfType<PoolManager_Net>();
  if (!match || match->TurnCount() < 1) return;
  CleanAndStopHost();
  if (PoolSceneManager* navigation = PoolSceneManager::Instance()) navigation->GoToMainMenu();
}
