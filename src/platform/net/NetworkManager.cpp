#include "platform/net/NetworkManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/net/NetCodec.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkHash.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkTransform.h"
#include "platform/net/RelayTransport.h"

namespace engine {

namespace {
constexpr std::size_t kEndedKept = 64;

std::string Describe(const NetworkConnection& c) {
  return Str("connection ", c.connectionId, c.address.empty() ? "" : " (" + c.address + ")");
}
}  // namespace

NetworkManager::~NetworkManager() = default;

// ---- Life ------------------------------------------------------------------------------------

void NetworkManager::OnCreate() {
  SingletonComponent<NetworkManager>::OnCreate();
  if (!IsRegisteredInstance()) return;
  sceneObject().MarkPersistent();
  Engine& engine = Engine::Get();
  inputHook_ = engine.AddHook(Hook::Input, [this] { Poll(); });
  sendHook_ = engine.AddHook(Hook::Draw, [this] { Flush(); });
  sceneHook_ = engine.AddHook(Hook::SceneLoaded, [this] { AdoptSceneObjects(); });
}

void NetworkManager::OnDestroy() {
  if (!IsRegisteredInstance()) return;
  StopHost();
  StopClient();
  StopMatchMaker();
  Engine& engine = Engine::Get();
  engine.RemoveHook(inputHook_);
  engine.RemoveHook(sendHook_);
  engine.RemoveHook(sceneHook_);
}

void NetworkManager::SetTransport(std::unique_ptr<Transport> transport) {
  nextTransport_ = std::move(transport);
}

// ---- Session ---------------------------------------------------------------------------------

bool NetworkManager::StartTransportServer() {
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
  nextNetId_ = 1;
  bytesSent_[0] = bytesSent_[1] = bytesSent_[2] = 0;
  Log::Info(Str("net: serving on port ", networkPort));
  OnStartServer();
}

bool NetworkManager::StartServer() {
  if (isNetworkActive()) {
    Log::Warn("net: a session is already running");
    return false;
  }
  if (!StartTransportServer()) return false;
  BeginServer();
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
  auto& local = connections_[NetworkConnection::kLocal];
  local = std::make_unique<NetworkConnection>(NetworkConnection::kLocal, "localhost");
  SpawnSceneObjects();
  OnStartHost();
  OnStartClient();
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
  if (networkPort < 0 || networkPort > 65535 ||
      !transport_->StartClient(networkAddress, static_cast<std::uint16_t>(networkPort))) {
    Log::Error(Str("net: cannot join ", networkAddress, ":", networkPort));
    return false;
  }
  clientActive_ = true;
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
  StopServer();
  StopClient();
}

void NetworkManager::StopServer() {
  if (!serverActive_) return;
  OnStopServer();
  if (transport_) transport_->Stop();
  serverActive_ = false;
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
  auto it = connections_.find(connectionId);
  if (it != connections_.end()) return it->second.get();
  if (toHost_ && toHost_->connectionId == connectionId) return toHost_.get();
  return nullptr;
}

void NetworkManager::ResetObjects(bool serverSide) {
  for (auto& [netId, ref] : spawned_)
    if (NetworkIdentity* id = ref.get()) {
      if (serverSide) {
        id->isServer_ = false;
      } else {
        id->isClient_ = id->isLocalPlayer_ = id->hasAuthority_ = false;
      }
      if (!id->isServer_ && !id->isClient_) id->ResetSession();
    }
  if (!serverActive_ && !clientActive_) spawned_.clear();
}

// ---- Scene objects ---------------------------------------------------------------------------

void NetworkManager::AdoptSceneObjects() {
  sceneObjects_.clear();
  std::uint32_t next = 1;
  for (Ref<NetworkIdentity>& ref : NetworkIdentity::TakeCreated()) {
    NetworkIdentity* id = ref.get();
    if (!id || id->netId_ != 0 || id->assetId_ != 0) continue;
    id->sceneId_ = next++;
    sceneObjects_.push_back(ref);
    // Scene objects wait for the session: the host spawns them, a client is told of them.
    id->sceneObject().SetActive(false);
  }
  if (serverActive_) SpawnSceneObjects();
}

void NetworkManager::SpawnSceneObjects() {
  for (Ref<NetworkIdentity>& ref : sceneObjects_)
    if (NetworkIdentity* id = ref.get(); id && id->netId_ == 0) Spawn(id->sceneObject());
}

const Template* NetworkManager::FindTemplate(std::uint32_t assetId) const {
  for (const Template& t : spawnPrefabs)
    if (NetworkHash(t.name) == assetId) return &t;
  if (playerPrefab && NetworkHash(playerPrefab.name) == assetId) return &playerPrefab;
  return nullptr;
}

// ---- Spawning (host) -------------------------------------------------------------------------

bool NetworkManager::Spawn(SceneObject& object, int owner) {
  NetworkIdentity* id = object.GetComponent<NetworkIdentity>();
  if (!serverActive_) {
    Log::Warn(Str("net: ", object.name, " cannot be spawned: this device is not hosting"));
    return false;
  }
  if (!id) {
    Log::Error(Str("net: ", object.name, " has no network identity and cannot be spawned"));
    return false;
  }
  if (id->netId_ != 0) return false;
  if (owner != NetworkConnection::kNone && !connection(owner)) {
    Log::Warn(Str("net: ", object.name, " spawned for connection ", owner, ", which is gone"));
    return false;
  }
  if (owner != NetworkConnection::kNone && !id->allowClientAuthority && !id->isPlayer_) {
    Log::Warn(Str("net: ", object.name, " does not allow client authority; spawned for the host"));
    owner = NetworkConnection::kNone;
  }
  if (id->sceneId_ == 0 && id->assetId_ == 0) {
    std::string name = object.name;
    for (const Template& t : spawnPrefabs)
      if (t.name == name) id->assetId_ = NetworkHash(name);
    if (playerPrefab && playerPrefab.name == name) id->assetId_ = NetworkHash(name);
    if (id->assetId_ == 0) {
      Log::Error(Str("net: ", name, " is not a registered spawnable template"));
      return false;
    }
  }
  id->netId_ = nextNetId_++;
  id->isServer_ = true;
  id->authorityConnection_ = owner;
  id->spawnOwner_ = owner;
  id->CollectBehaviours();
  spawned_[id->netId_] = Ref<NetworkIdentity>(id);
  if (!object.activeSelf()) object.SetActive(true);
  for (NetworkBehaviour* b : id->behaviours_) b->OnStartServer();
  if (clientActive_) {
    bool local = owner == NetworkConnection::kLocal;
    StartClientSide(*id, local && id->isPlayer_, local);
  }
  for (auto& [cid, c] : connections_)
    if (!c->isLocal() && !c->closing) SendTo(*c, NetChannel::Reliable, SpawnMessageFor(*id, cid));
  for (NetworkBehaviour* b : id->behaviours_) b->ClearAllDirtyBits();
  return true;
}

bool NetworkManager::AddPlayerForConnection(NetworkConnection& connection, SceneObject& object) {
  NetworkIdentity* id = object.GetComponent<NetworkIdentity>();
  if (!id) {
    Log::Error(Str("net: the player object ", object.name, " has no network identity"));
    return false;
  }
  id->isPlayer_ = true;
  return Spawn(object, connection.connectionId);
}

void NetworkManager::OnServerAddPlayer(NetworkConnection& connection) {
  if (!playerPrefab) return;
  SceneObject& player = Engine::Get().Instantiate(playerPrefab);
  AddPlayerForConnection(connection, player);
}

void NetworkManager::Unspawn(SceneObject& object) {
  Engine::Get().Destroy(&object);
  if (NetworkIdentity* id = object.GetComponent<NetworkIdentity>()) OnIdentityDestroyed(*id);
}

void NetworkManager::OnIdentityDestroyed(NetworkIdentity& identity) {
  if (identity.netId_ == 0) return;
  auto it = spawned_.find(identity.netId_);
  if (it == spawned_.end() || it->second.get() != &identity) return;
  spawned_.erase(it);
  if (identity.isServer_ && serverActive_)
    SendToClients(NetChannel::Reliable, EncodeDestroy({identity.netId_}));
  if (localPlayer_.get() == &identity) localPlayer_.Reset();
  identity.ResetSession();
}

NetworkIdentity* NetworkManager::FindObject(std::uint32_t netId) const {
  auto it = spawned_.find(netId);
  return it == spawned_.end() ? nullptr : it->second.get();
}

std::vector<std::uint8_t> NetworkManager::SpawnMessageFor(NetworkIdentity& id,
                                                          int connectionId) const {
  SpawnMessage m;
  m.netId = id.netId_;
  m.assetId = id.sceneId_ ? 0 : id.assetId_;
  m.sceneId = id.sceneId_;
  m.hasAuthority = id.authorityConnection_ == connectionId;
  m.isLocalPlayer = m.hasAuthority && id.isPlayer_;
  m.position = id.transform().position();
  m.rotation = id.transform().rotation();
  for (NetworkBehaviour* b : id.behaviours_) {
    ByteWriter w;
    b->OnSerialize(w, true);
    m.states.push_back(w.Take());
  }
  return EncodeSpawn(m);
}

void NetworkManager::SendSpawnedObjects(NetworkConnection& connection) {
  for (auto& [netId, ref] : spawned_)
    if (NetworkIdentity* id = ref.get())
      SendTo(connection, NetChannel::Reliable, SpawnMessageFor(*id, connection.connectionId));
}

void NetworkManager::StartClientSide(NetworkIdentity& id, bool isLocalPlayer, bool hasAuthority) {
  id.isClient_ = true;
  id.isLocalPlayer_ = isLocalPlayer;
  id.hasAuthority_ = hasAuthority;
  if (isLocalPlayer) localPlayer_.Reset(&id);
  // A behaviour's notification may destroy the object; the Refs notice.
  std::vector<Ref<NetworkBehaviour>> behaviours(id.behaviours_.begin(), id.behaviours_.end());
  for (auto& b : behaviours)
    if (b) b->OnStartClient();
  if (hasAuthority)
    for (auto& b : behaviours)
      if (b) b->OnStartAuthority();
  if (isLocalPlayer)
    for (auto& b : behaviours)
      if (b) b->OnStartLocalPlayer();
}

// ---- Authority (host) ------------------------------------------------------------------------

bool NetworkManager::AssignAuthority(NetworkIdentity& id, int connectionId) {
  NetworkConnection* c = connection(connectionId);
  if (!c || c->closing) {
    Log::Warn(Str("net: authority over ", id.sceneObject().name, " not given: connection ",
                  connectionId, " is gone"));
    return false;
  }
  if (!id.allowClientAuthority && !id.isPlayer_) {
    Log::Warn(Str("net: ", id.sceneObject().name, " does not allow client authority"));
    return false;
  }
  if (id.authorityConnection_ == connectionId) return true;
  if (id.authorityConnection_ != NetworkConnection::kNone) {
    Log::Warn(Str("net: authority over ", id.sceneObject().name, " not given: connection ",
                  id.authorityConnection_, " holds it; take it back first"));
    return false;
  }
  id.authorityConnection_ = connectionId;
  if (c->isLocal()) {
    id.hasAuthority_ = true;
    for (NetworkBehaviour* b : id.behaviours_) b->OnStartAuthority();
  } else {
    SendTo(*c, NetChannel::Reliable, EncodeAuthority({id.netId_, true}));
  }
  return true;
}

bool NetworkManager::RemoveAuthority(NetworkIdentity& id) {
  if (id.isPlayer_) {
    Log::Warn(Str("net: authority over the player object ", id.sceneObject().name,
                  " stays with its connection"));
    return false;
  }
  int holder = id.authorityConnection_;
  if (holder == NetworkConnection::kNone) return true;
  id.authorityConnection_ = NetworkConnection::kNone;
  if (holder == NetworkConnection::kLocal) {
    id.hasAuthority_ = false;
    for (NetworkBehaviour* b : id.behaviours_) b->OnStopAuthority();
  } else if (NetworkConnection* c = connection(holder)) {
    SendTo(*c, NetChannel::Reliable, EncodeAuthority({id.netId_, false}));
  }
  return true;
}

// ---- Sending ---------------------------------------------------------------------------------

void NetworkManager::SendTo(NetworkConnection& c, NetChannel channel,
                            const std::vector<std::uint8_t>& bytes) {
  if (c.isLocal() || c.closing || !transport_) return;
  if (bytes.size() > NetLimits::kMaxMessageBytes) {
    Log::Error(Str("net: a message of ", bytes.size(), " bytes is over the limit; not sent"));
    return;
  }
  transport_->Send(c.connectionId, channel, bytes);
  bytesSent_[static_cast<std::size_t>(channel)] += bytes.size();
}

void NetworkManager::SendToClients(NetChannel channel, const std::vector<std::uint8_t>& bytes,
                                   int except) {
  for (auto& [id, c] : connections_)
    if (id != except) SendTo(*c, channel, bytes);
}

void NetworkManager::SendCommand(NetworkBehaviour& sender, std::string_view name,
                                 const CallMessage& message) {
  NetworkIdentity* id = sender.identity();
  if (!clientActive_ || !id || !id->isClient_) {
    Log::Warn(Str("net: ", name, " not sent: this device has not joined a session"));
    return;
  }
  if (!id->hasAuthority_) {
    Log::Warn(Str("net: ", name, " not sent: this device has no authority over ",
                  id->sceneObject().name));
    return;
  }
  if (serverActive_) {
    // The host's own client: the command runs here and now.
    HandleCommand(*connections_[NetworkConnection::kLocal], message);
    return;
  }
  if (toHost_) SendTo(*toHost_, NetChannel::Reliable, EncodeCall(MessageKind::Command, message));
}

void NetworkManager::SendRpc(NetworkBehaviour& sender, std::string_view name,
                             const CallMessage& message) {
  NetworkIdentity* id = sender.identity();
  if (!serverActive_ || !id || !id->isServer_) {
    Log::Error(Str("net: ", name, " called on a device that is not the host; ignored"));
    return;
  }
  // Variables changed before the call reach the clients before it.
  FlushSyncVars();
  auto bytes = EncodeCall(MessageKind::Rpc, message);
  SendToClients(NetChannel::Reliable, bytes);
  if (clientActive_) localQueue_.push_back({std::move(bytes)});
}

void NetworkManager::QueueTransform(NetworkIdentity& id, const TransformEntry& entry) {
  if (id.netId_ == 0 || transforms_.size() >= NetLimits::kMaxSpawnedObjects) return;
  transforms_.push_back({Ref<NetworkIdentity>(&id), entry});
}

void NetworkManager::FlushTransforms() {
  if (transforms_.empty()) return;
  std::vector<QueuedTransform> queued;
  queued.swap(transforms_);
  auto sendBatch = [&](NetworkConnection& c, auto&& include) {
    TransformMessage m;
    m.time = static_cast<float>(Time::realtime);
    for (QueuedTransform& q : queued) {
      NetworkIdentity* id = q.identity.get();
      if (!id || id->netId_ == 0 || !include(*id)) continue;
      m.entries.push_back(q.entry);
      if (m.entries.size() == TransformMessage::kMaxEntries) {
        SendTo(c, NetChannel::Unreliable, EncodeTransform(m));
        m.entries.clear();
      }
    }
    if (!m.entries.empty()) SendTo(c, NetChannel::Unreliable, EncodeTransform(m));
  };
  if (serverActive_) {
    // Nobody is told of an object's movement by the host when that device moves it itself.
    for (auto& [cid, c] : connections_)
      if (!c->isLocal() && !c->closing)
        sendBatch(*c, [cid = cid](NetworkIdentity& id) { return id.authorityConnection_ != cid; });
  } else if (clientConnected_ && toHost_) {
    sendBatch(*toHost_, [](NetworkIdentity& id) { return id.hasAuthority_; });
  }
}

void NetworkManager::FlushSyncVars() {
  if (!serverActive_) return;
  for (auto& [netId, ref] : spawned_) {
    NetworkIdentity* id = ref.get();
    if (!id) continue;
    for (std::size_t i = 0; i < id->behaviours_.size(); ++i) {
      NetworkBehaviour* b = id->behaviours_[i];
      if (b->syncVarDirtyBits() == 0) continue;
      ByteWriter w;
      b->OnSerialize(w, false);
      b->ClearAllDirtyBits();
      SendToClients(NetChannel::Reliable,
                    EncodeSyncVars({netId, static_cast<std::uint8_t>(i), w.Take()}));
    }
  }
}

void NetworkManager::Flush() {
  FlushSyncVars();
  FlushTransforms();
  if (transport_ && transport_->active()) transport_->Flush();
}

// ---- Match maker -----------------------------------------------------------------------------

void NetworkManager::StartMatchMaker() {
  if (matchMaker_) return;
  if (!matchMakerSettings) matchMakerSettings = MatchMakerClient::Settings{};
  matchMaker_ = std::make_shared<MatchMakerClient>(*matchMakerSettings);
  Log::Info(Str("net: match maker at ", matchMakerSettings->relayHost, ":",
                matchMakerSettings->relayPort));
}

void NetworkManager::StopMatchMaker() {
  if (!matchMaker_) return;
  if (relayed_) StopHost();
  // Answers still pending are failures, told to whoever asked while this manager still exists.
  std::shared_ptr<MatchMakerClient> stopping = std::move(matchMaker_);
  stopping->Stop();
}

bool NetworkManager::UsesMatchMaker(const char* request) {
  StartMatchMaker();
  if (!isNetworkActive()) return true;
  Log::Warn(Str("net: no ", request, " while a session is running"));
  return false;
}

void NetworkManager::ListMatches(std::uint32_t page, std::uint32_t pageSize,
                                 const std::string& nameFilter, bool filterOutPrivate,
                                 std::int32_t skill, std::int32_t domain,
                                 MatchMakerClient::ListCallback callback) {
  if (!UsesMatchMaker("match list")) {
    if (callback) callback(false, "a session is running", {});
    return;
  }
  matchMaker_->ListMatches(page, pageSize, nameFilter, filterOutPrivate, skill, domain,
                           std::move(callback));
}

void NetworkManager::CreateMatch(const std::string& name, std::uint32_t size, bool advertise,
                                 const std::string& password, const std::string& publicAddress,
                                 const std::string& privateAddress, std::int32_t skill,
                                 std::int32_t domain, MatchMakerClient::MatchCallback callback) {
  if (!UsesMatchMaker("new match")) {
    if (callback) callback(false, "a session is running", {});
    return;
  }
  matchMaker_->CreateMatch(name, size, advertise, password, publicAddress, privateAddress, skill,
                           domain, std::move(callback));
}

void NetworkManager::JoinMatch(relay::MatchId networkId, const std::string& password,
                               const std::string& publicAddress,
                               const std::string& privateAddress, std::int32_t skill,
                               std::int32_t domain, MatchMakerClient::MatchCallback callback) {
  if (!UsesMatchMaker("join")) {
    if (callback) callback(false, "a session is running", {});
    return;
  }
  matchMaker_->JoinMatch(networkId, password, publicAddress, privateAddress, skill, domain,
                         std::move(callback));
}

void NetworkManager::OnMatchList(bool success, const std::string& extendedInfo,
                                 const std::vector<relay::MatchSummary>& matches) {
  if (success)
    Log::Info(Str("net: the relay lists ", matches.size(), " open matches"));
  else
    Log::Warn(Str("net: no match list: ", extendedInfo));
}

void NetworkManager::OnMatchCreate(bool success, const std::string& extendedInfo,
                                   const MatchMakerClient::MatchInfo& info) {
  if (!success) {
    Log::Warn(Str("net: no match created: ", extendedInfo));
    return;
  }
  Log::Info(Str("net: created match ", relay::MatchIdText(info.networkId), " at ",
                info.relayAddress));
  if (!BeginRelayedSession()) return;
  if (!StartHost()) EndRelayedSession();
}

void NetworkManager::OnMatchJoined(bool success, const std::string& extendedInfo,
                                   const MatchMakerClient::MatchInfo& info) {
  if (!success) {
    Log::Warn(Str("net: match not joined: ", extendedInfo));
    return;
  }
  Log::Info(Str("net: joined match ", relay::MatchIdText(info.networkId), " at ",
                info.relayAddress));
  if (!BeginRelayedSession()) return;
  if (!StartClient()) EndRelayedSession();
}

bool NetworkManager::BeginRelayedSession() {
  if (isNetworkActive() || !matchMaker_) {
    Log::Warn("net: a session is already running; the seat at the relay is given up");
    if (matchMaker_) matchMaker_->LeaveMatch();
    return false;
  }
  SetTransport(std::make_unique<RelayTransport>(matchMaker_));
  relayed_ = true;
  return true;
}

// A session through the relay holds its seat only for that match; the next session (a LAN
// game, say) starts on direct ENet again.
void NetworkManager::EndRelayedSession() {
  if (!relayed_ || isNetworkActive()) return;
  relayed_ = false;
  transport_.reset();
}

// ---- Receiving -------------------------------------------------------------------------------

void NetworkManager::Poll(int waitMs) {
  NetworkIdentity::ForgetCreated();
  if (clientActive_ && serverActive_) DeliverLocal();
  // Until it holds a seat nobody else reads the relay's answers.
  if (matchMaker_ && !(transport_ && transport_->active())) matchMaker_->Poll();
  if (!transport_ || !transport_->active()) return;
  events_.clear();
  transport_->Poll(events_, maxEventsPerFrame, waitMs);
  if (!events_.empty()) lastHeard_ = std::chrono::steady_clock::now();
  for (TransportEvent& e : events_) HandleEvent(e);
}

void NetworkManager::DeliverLocal() {
  std::vector<LocalDelivery> queue;
  queue.swap(localQueue_);
  for (LocalDelivery& d : queue) {
    std::string error;
    auto decoded = DecodeMessage(d.bytes, error);
    if (!decoded) continue;  // made here; cannot be malformed
    auto& call = std::get<CallMessage>(decoded->message);
    // The object may have gone since the call was made.
    if (!FindObject(call.netId)) continue;
    if (!HandleRpc(call, error)) Log::Error(Str("net: a remote call to this host failed: ", error));
  }
}

void NetworkManager::HandleEvent(TransportEvent& e) {
  using Type = TransportEvent::Type;
  if (serverActive_) {
    if (e.type == Type::Connected) {
      if (connections_.size() > static_cast<std::size_t>(maxConnections)) {
        Log::Warn(Str("net: connection ", e.connection, " refused: the host is full"));
        transport_->Disconnect(e.connection);
        return;
      }
      auto& c = connections_[e.connection];
      c = std::make_unique<NetworkConnection>(e.connection, transport_->Address(e.connection));
      Log::Info(Str("net: ", Describe(*c), " joined"));
      OnServerConnect(*c);
      SendSpawnedObjects(*c);
      OnServerAddPlayer(*c);
    } else if (e.type == Type::Disconnected) {
      auto it = connections_.find(e.connection);
      if (it == connections_.end()) return;
      Log::Info(Str("net: ", Describe(*it->second), " ended"));
      it->second->closing = true;
      it->second->serviceLost = e.serviceLost;
      OnServerDisconnect(*it->second);
      RemoveConnection(e.connection);
    } else if (NetworkConnection* c = connection(e.connection); c && !c->closing) {
      HandleServerData(*c, e.channel, e.data);
    }
    return;
  }
  if (!clientActive_) return;
  if (e.type == Type::Connected) {
    clientConnected_ = true;
    toHost_ = std::make_unique<NetworkConnection>(e.connection, transport_->Address(e.connection));
    Log::Info(Str("net: joined the host at ", toHost_->address));
    OnClientConnect(*toHost_);
  } else if (e.type == Type::Disconnected) {
    if (!toHost_) {
      Log::Warn(Str("net: could not reach ", networkAddress, ":", networkPort));
      toHost_ = std::make_unique<NetworkConnection>(e.connection, networkAddress);
    }
    Log::Info("net: the connection to the host ended");
    toHost_->closing = true;
    toHost_->serviceLost = e.serviceLost;
    clientConnected_ = false;
    NetworkConnection& c = *toHost_;
    OnClientDisconnect(c);
  } else if (toHost_ && !toHost_->closing) {
    HandleClientData(e.channel, e.data);
  }
}

void NetworkManager::RemoveConnection(int connectionId) {
  auto it = connections_.find(connectionId);
  if (it == connections_.end()) return;
  ended_.push_back(std::move(it->second));
  connections_.erase(it);
  while (ended_.size() > kEndedKept) ended_.pop_front();
}

void NetworkManager::EndConnection(NetworkConnection& c, std::string_view reason) {
  Log::Warn(Str("net: ending ", Describe(c), ": ", reason));
  c.closing = true;
  transport_->Disconnect(c.connectionId);
}

void NetworkManager::EndClientConnection(std::string_view reason) {
  Log::Warn(Str("net: leaving the host: ", reason));
  if (!toHost_) return;
  toHost_->closing = true;
  transport_->Disconnect(toHost_->connectionId);
}

void NetworkManager::HandleServerData(NetworkConnection& c, NetChannel channel,
                                      std::span<const std::uint8_t> bytes) {
  if (channel == NetChannel::RelayControl) {
    EndConnection(c, "a message on the relay's channel");
    return;
  }
  std::string error;
  auto decoded = DecodeMessage(bytes, error);
  if (!decoded) {
    EndConnection(c, error);
    return;
  }
  if (decoded->kind == MessageKind::Command && channel == NetChannel::Reliable) {
    HandleCommand(c, std::get<CallMessage>(decoded->message));
  } else if (decoded->kind == MessageKind::Transform && channel == NetChannel::Unreliable) {
    HandleClientTransform(c, std::get<TransformMessage>(decoded->message));
  } else {
    // Well formed but for the other side (or the other channel): logged and ignored.
    Log::Warn(Str("net: a ", MessageKindName(decoded->kind), " message from ", Describe(c),
                  " ignored: only the host sends those, or not on that channel"));
  }
}

void NetworkManager::HandleCommand(NetworkConnection& c, const CallMessage& m) {
  NetworkIdentity* id = FindObject(m.netId);
  if (!id) {
    EndConnection(c, Str("a command for object ", m.netId, ", which does not exist"));
    return;
  }
  NetworkBehaviour* target = nullptr;
  for (NetworkBehaviour* b : id->behaviours_)
    if (b->HasCall(MessageKind::Command, m.code)) target = b;
  if (!target) {
    EndConnection(c, Str("an unknown command code ", m.code, " for ", id->sceneObject().name));
    return;
  }
  const std::string& name = *target->CallName(MessageKind::Command, m.code);
  if (id->authorityConnection_ != c.connectionId) {
    Log::Warn(Str("net: ", name, " refused: ", Describe(c), " has no authority over ",
                  id->sceneObject().name));
    return;
  }
  ByteReader args(m.args);
  if (target->Invoke(MessageKind::Command, m.code, args) ==
      NetworkBehaviour::CallResult::BadArguments)
    EndConnection(c, Str("malformed arguments for ", name));
}

void NetworkManager::HandleClientTransform(NetworkConnection& c, const TransformMessage& m) {
  for (const TransformEntry& e : m.entries) {
    NetworkIdentity* id = FindObject(e.netId);
    // Authority may have been taken back while the update was on its way: not an offence.
    if (!id || id->authorityConnection_ != c.connectionId) continue;
    NetworkTransform* nt = id->sceneObject().GetComponent<NetworkTransform>();
    if (!nt) {
      EndConnection(c, Str("a transform for ", id->sceneObject().name, ", which has none synced"));
      return;
    }
    nt->AddSnapshot(m.time, e);
    QueueTransform(*id, e);  // on to the other clients
  }
}

void NetworkManager::HandleClientData(NetChannel channel, std::span<const std::uint8_t> bytes) {
  if (channel == NetChannel::RelayControl) return;  // the relay's own notices, not the game's
  std::string error;
  auto decoded = DecodeMessage(bytes, error);
  if (!decoded) {
    EndClientConnection(error);
    return;
  }
  if ((decoded->kind == MessageKind::Transform) != (channel == NetChannel::Unreliable)) {
    Log::Warn(
        Str("net: a ", MessageKindName(decoded->kind), " message on the wrong channel ignored"));
    return;
  }
  bool ok = true;
  switch (decoded->kind) {
    case MessageKind::Spawn:
      ok = HandleSpawn(std::get<SpawnMessage>(decoded->message), error);
      break;
    case MessageKind::Destroy: {
      auto netId = std::get<DestroyMessage>(decoded->message).netId;
      NetworkIdentity* id = FindObject(netId);
      if (!id) {
        ok = false;
        error = Str("a destroy for object ", netId, ", which does not exist");
        break;
      }
      spawned_.erase(netId);
      if (localPlayer_.get() == id) localPlayer_.Reset();
      id->ResetSession();
      Engine::Get().Destroy(&id->sceneObject());
      break;
    }
    case MessageKind::Rpc:
      ok = HandleRpc(std::get<CallMessage>(decoded->message), error);
      break;
    case MessageKind::SyncVars:
      ok = HandleSyncVars(std::get<SyncVarsMessage>(decoded->message), error);
      break;
    case MessageKind::Authority:
      ok = HandleAuthority(std::get<AuthorityMessage>(decoded->message), error);
      break;
    case MessageKind::Transform:
      HandleTransform(std::get<TransformMessage>(decoded->message));
      break;
    case MessageKind::Command:
      // Well formed but for the other side: logged and ignored.
      Log::Warn("net: a command from the host ignored: commands go to the host");
      break;
  }
  if (!ok) EndClientConnection(error);
}

bool NetworkManager::HandleSpawn(SpawnMessage& m, std::string& error) {
  if (spawned_.count(m.netId)) {
    error = Str("a second spawn of object ", m.netId);
    return false;
  }
  if (spawned_.size() >= NetLimits::kMaxSpawnedObjects) {
    error = "more spawned objects than this device keeps";
    return false;
  }
  SceneObject* object = nullptr;
  bool fromTemplate = m.sceneId == 0;
  if (!fromTemplate) {
    if (m.sceneId > sceneObjects_.size() || !sceneObjects_[m.sceneId - 1] ||
        sceneObjects_[m.sceneId - 1]->netId_ != 0) {
      error = Str("scene object ", m.sceneId, ", which this scene does not have");
      return false;
    }
    object = &sceneObjects_[m.sceneId - 1]->sceneObject();
    object->transform().SetPosition(m.position);
    object->transform().SetRotation(m.rotation);
  } else {
    const Template* t = FindTemplate(m.assetId);
    if (!t) {
      error = Str("an unknown template code ", m.assetId);
      return false;
    }
    spawningFromMessage_ = true;
    object = &Engine::Get().Instantiate(*t, m.position, m.rotation);
    spawningFromMessage_ = false;
  }
  NetworkIdentity* id = object->GetComponent<NetworkIdentity>();
  auto fail = [&](std::string why) {
    error = std::move(why);
    if (fromTemplate) Engine::Get().Destroy(object);
    return false;
  };
  if (!id) return fail(Str(object->name, " has no network identity here"));
  id->CollectBehaviours();
  if (id->behaviours_.size() != m.states.size())
    return fail(Str(object->name, " has ", id->behaviours_.size(), " networked behaviours here, ",
                    m.states.size(), " in the message"));
  for (std::size_t i = 0; i < m.states.size(); ++i) {
    ByteReader r(m.states[i]);
    if (!id->behaviours_[i]->OnDeserialize(r, true) || !r.AtEnd())
      return fail(Str("a malformed initial state for ", object->name));
  }
  id->netId_ = m.netId;
  id->assetId_ = m.assetId;
  id->isPlayer_ = m.isLocalPlayer;
  spawned_[m.netId] = Ref<NetworkIdentity>(id);
  if (!object->activeSelf()) object->SetActive(true);
  StartClientSide(*id, m.isLocalPlayer, m.hasAuthority);
  return true;
}

bool NetworkManager::HandleRpc(const CallMessage& m, std::string& error) {
  NetworkIdentity* id = FindObject(m.netId);
  if (!id) {
    error = Str("a remote call for object ", m.netId, ", which does not exist");
    return false;
  }
  for (NetworkBehaviour* b : id->behaviours_) {
    if (!b->HasCall(MessageKind::Rpc, m.code)) continue;
    ByteReader args(m.args);
    if (b->Invoke(MessageKind::Rpc, m.code, args) == NetworkBehaviour::CallResult::Done)
      return true;
    error = Str("malformed arguments for ", *b->CallName(MessageKind::Rpc, m.code));
    return false;
  }
  error = Str("an unknown remote call code ", m.code, " for ", id->sceneObject().name);
  return false;
}

bool NetworkManager::HandleSyncVars(const SyncVarsMessage& m, std::string& error) {
  NetworkIdentity* id = FindObject(m.netId);
  if (!id || m.behaviour >= id->behaviours_.size()) {
    error = Str("variables for object ", m.netId, " behaviour ", int(m.behaviour),
                ", which does not exist");
    return false;
  }
  ByteReader r(m.payload);
  if (!id->behaviours_[m.behaviour]->OnDeserialize(r, false) || !r.AtEnd()) {
    error = Str("malformed variables for ", id->sceneObject().name);
    return false;
  }
  return true;
}

bool NetworkManager::HandleAuthority(const AuthorityMessage& m, std::string& error) {
  NetworkIdentity* id = FindObject(m.netId);
  if (!id) {
    error = Str("authority over object ", m.netId, ", which does not exist");
    return false;
  }
  if (id->hasAuthority_ == m.hasAuthority) return true;
  id->hasAuthority_ = m.hasAuthority;
  std::vector<Ref<NetworkBehaviour>> behaviours(id->behaviours_.begin(), id->behaviours_.end());
  for (auto& b : behaviours)
    if (b) m.hasAuthority ? b->OnStartAuthority() : b->OnStopAuthority();
  return true;
}

void NetworkManager::HandleTransform(const TransformMessage& m) {
  for (const TransformEntry& e : m.entries) {
    // Transforms travel apart from the spawn messages, so one may arrive before its object.
    NetworkIdentity* id = FindObject(e.netId);
    if (!id || id->hasAuthority_) continue;
    if (NetworkTransform* nt = id->sceneObject().GetComponent<NetworkTransform>())
      nt->AddSnapshot(m.time, e);
  }
}

// ---- Default handling of an ended connection ----------------------------------------------------

void NetworkManager::OnServerDisconnect(NetworkConnection& connection) {
  ServerDisconnectDefault(connection);
}

void NetworkManager::OnClientDisconnect(NetworkConnection& connection) {
  ClientDisconnectDefault(connection);
}

void NetworkManager::ServerDisconnectDefault(NetworkConnection& connection) {
  std::vector<Ref<NetworkIdentity>> owned, held;
  for (auto& [netId, ref] : spawned_)
    if (NetworkIdentity* id = ref.get()) {
      if (id->spawnOwner_ == connection.connectionId)
        owned.push_back(ref);
      else if (id->authorityConnection_ == connection.connectionId)
        held.push_back(ref);
    }
  for (auto& ref : held)
    if (ref) ref->authorityConnection_ = NetworkConnection::kNone;
  for (auto& ref : owned)
    if (ref) Unspawn(ref->sceneObject());
}

void NetworkManager::ClientDisconnectDefault(NetworkConnection& /*connection*/) { StopClient(); }

}  // namespace engine
