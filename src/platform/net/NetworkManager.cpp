/*
 * Starts and stops network sessions as server, host or client, and keeps their connections.
 * OnCreate ties polling, sending and the adoption of scene objects to engine hooks. The start
 * functions refuse while a session is active, choose a transport, set the session's state and then
 * call the On... notifications. A host is server and client at once over one transport and one
 * table of spawned objects, so each stop function clears its own side and leaves shared state that
 * the other still uses.
 */
#include "platform/net/NetworkManager.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/net/NetCodec.h"
#include "platform/net/NetworkIdentity.h"

namespace engine {

NetworkManager::~NetworkManager() = default;

std::string NetworkManager::Describe(const NetworkConnection& c) {
  // The host's own client reads "connection 0 (localhost)"; without an address the brackets are
  // left out.
  return Str("connection ", c.connectionId, c.address.empty() ? "" : " (" + c.address + ")");
}

// ---- Life ------------------------------------------------------------------------------------

void NetworkManager::OnCreate() {
  SingletonComponent<NetworkManager>::OnCreate();
  // A second manager adds no hooks. OnDestroy makes the same test, so the end of a duplicate does
  // not stop the running session.
  if (!IsRegisteredInstance()) return;
  sceneObject().MarkPersistent();
  Engine& engine = Engine::Get();
  // The hooks capture this, so their handles are kept for OnDestroy to remove them before the
  // object goes.
  inputHook_ = engine.AddHook(Hook::Input, [this] { Poll(); });
  sendHook_ = engine.AddHook(Hook::Draw, [this] { Flush(); });
  sceneHook_ = engine.AddHook(Hook::SceneLoaded, [this] { AdoptSceneObjects(); });
}

void NetworkManager::OnDestroy() {
  if (!IsRegisteredInstance()) return;
  // StopHost already stops both sides, so the StopClient after it returns at its flag check.
  StopHost();
  StopClient();
  StopMatchMaker();
  Engine& engine = Engine::Get();
  engine.RemoveHook(inputHook_);
  engine.RemoveHook(sendHook_);
  engine.RemoveHook(sceneHook_);
}

void NetworkManager::SetTransport(std::unique_ptr<Transport> transport) {
  // Takes effect at the next start; a running session keeps the transport it has.
  nextTransport_ = std::move(transport);
}

// ---- Session ---------------------------------------------------------------------------------

bool NetworkManager::StartTransportServer() {
  // A transport set beforehand wins, then the one left from an earlier session; the default is
  // made when there is neither.
  if (nextTransport_) transport_ = std::move(nextTransport_);
  if (!transport_) transport_ = std::make_unique<EnetTransport>(transportSettings);
  if (networkPort < 0 || networkPort > 65535) {
    Log::Error(Str("net: the game port ", networkPort, " is not a port"));
    return false;
  }
  return transport_->StartServer(static_cast<std::uint16_t>(networkPort), maxConnections);
}

void NetworkManager::BeginServer() {
  serverActive_ = true;
  lastHeard_ = std::chrono::steady_clock::now();
  // Ids start at 1 because NetworkBehaviour::netId() gives 0 for an object without an identity.
  nextNetId_ = 1;
  bytesSent_[0] = bytesSent_[1] = bytesSent_[2] = 0;
  OnStartServer();
}

bool NetworkManager::StartServer() {
  if (isNetworkActive()) {
    Log::Warn("net: a session is already running");
    return false;
  }
  if (!StartTransportServer()) return false;
  BeginServer();
  // Must follow BeginServer, which sets serverActive_ and restarts the id counter.
  SpawnSceneObjects();
  return true;
}

bool NetworkManager::StartHost() {
  if (isNetworkActive()) {
    Log::Warn("net: a session is already running");
    return false;
  }
  if (!StartTransportServer()) return false;
  BeginServer();
  // The host's own client: it shares the host's objects, so it needs no spawn messages.
  clientActive_ = clientConnected_ = true;
  // Entered before the notifications below, which are handed this connection.
  auto& local = connections_[NetworkConnection::kLocal];
  local = std::make_unique<NetworkConnection>(NetworkConnection::kLocal, "localhost");
  SpawnSceneObjects();
  OnStartHost();
  OnStartClient();
  // With no socket between them, both ends of the local connection are announced here directly,
  // and the player is added last.
  OnServerConnect(*local);
  OnClientConnect(*local);
  OnServerAddPlayer(*local);
  return true;
}

bool NetworkManager::StartClient() {
  if (isNetworkActive()) {
    Log::Warn("net: a session is already running");
    return false;
  }
  if (nextTransport_) transport_ = std::move(nextTransport_);
  if (!transport_) transport_ = std::make_unique<EnetTransport>(transportSettings);
  // The range is tested first, so the cast to 16 bits cannot turn a bad port into another valid
  // one.
  if (networkPort < 0 || networkPort > 65535 ||
      !transport_->StartClient(networkAddress, static_cast<std::uint16_t>(networkPort))) {
    Log::Error(Str("net: cannot join ", networkAddress, ":", networkPort));
    return false;
  }
  clientActive_ = true;
  // Success here means the attempt is under way, not that the host has answered; StartHost, by
  // contrast, sets both flags at once.
  clientConnected_ = false;
  lastHeard_ = std::chrono::steady_clock::now();
  bytesSent_[0] = bytesSent_[1] = bytesSent_[2] = 0;
  Log::Info(Str("net: joining ", networkAddress, ":", networkPort));
  OnStartClient();
  return true;
}

void NetworkManager::StopHost() {
  bool wasHost = localClientActive();
  if (wasHost) OnStopHost();
  // The server goes first. Its ResetObjects clears isServer_ but keeps spawned_ while
  // clientActive_ is set, so StopClient can still find the objects and finish resetting them.
  StopServer();
  StopClient();
}

void NetworkManager::StopServer() {
  if (!serverActive_) return;
  // Called before anything is torn down, so the handler still finds the server active and its
  // connections in place.
  OnStopServer();
  if (transport_) transport_->Stop();
  serverActive_ = false;
  // Moved, not destroyed: pointers handed out by connection() or connections() stay valid until
  // newer entries push theirs off the front of ended_.
  for (auto& [id, c] : connections_) ended_.push_back(std::move(c));
  connections_.clear();
  while (ended_.size() > kEndedKept) ended_.pop_front();
  ResetObjects(true);
  localQueue_.clear();
  Log::Info("net: stopped serving");
  EndRelayedSession();
}

void NetworkManager::StopClient() {
  if (!clientActive_) return;
  OnStopClient();
  // On a host whose server still runs, the transport is serving other devices and must stay up.
  if (!serverActive_ && transport_) transport_->Stop();
  clientActive_ = clientConnected_ = false;
  if (toHost_) ended_.push_back(std::move(toHost_));
  while (ended_.size() > kEndedKept) ended_.pop_front();
  ResetObjects(false);
  localQueue_.clear();
  localPlayer_.Reset();
  EndRelayedSession();
}

std::vector<NetworkConnection*> NetworkManager::connections() const {
  std::vector<NetworkConnection*> out;
  if (toHost_) out.push_back(toHost_.get());
  for (const auto& [id, c] : connections_) out.push_back(c.get());
  return out;
}

NetworkConnection* NetworkManager::connection(int connectionId) const {
  // The host's table is searched first, then the client's single connection to its host.
  auto it = connections_.find(connectionId);
  if (it != connections_.end()) return it->second.get();
  if (toHost_ && toHost_->connectionId == connectionId) return toHost_.get();
  return nullptr;
}

// Callers clear their own active flag first, as the last line here reads both. Objects that no
// longer exist give a null reference and are skipped.
void NetworkManager::ResetObjects(bool serverSide) {
  for (auto& [netId, ref] : spawned_)
    if (NetworkIdentity* id = ref.get()) {
      if (serverSide) {
        id->isServer_ = false;
      } else {
        id->isClient_ = id->isLocalPlayer_ = id->hasAuthority_ = false;
      }
      // On a host the first pass leaves isClient_ set, so the session data goes when the second
      // side is cleared.
      if (!id->isServer_ && !id->isClient_) id->ResetSession();
    }
  // While one side is still active the table stays, since that side's own stop needs it.
  if (!serverActive_ && !clientActive_) spawned_.clear();
}

}  // namespace engine
