#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/SingletonComponent.h"
#include "platform/net/EnetTransport.h"
#include "platform/net/MatchMakerClient.h"
#include "platform/net/NetworkConnection.h"
#include "platform/net/NetworkMessages.h"
#include "platform/net/Transport.h"

namespace engine {

class NetworkBehaviour;
class NetworkIdentity;
class NetworkTransform;

/// Opens and closes the session (host = server plus its own client in this process; or a
/// client that joined a host), spawns one player object per connection and the registered
/// templates, and routes commands, remote calls, synchronised variables and transforms. Its
/// object survives scene changes. The virtual hooks are where the game adds its own handling;
/// the default handling of an ended connection is reachable for the game's continuations.
class NetworkManager : public SingletonComponent<NetworkManager> {
 public:
  // ---- Settings (set on the component) ----
  int networkPort = 7777;
  std::string networkAddress = "localhost";
  int maxConnections = 4;
  /// Spawned for every connection as its player object.
  Template playerPrefab;
  /// What the host may spawn during a session; a client builds these when told to.
  std::vector<Template> spawnPrefabs;
  EnetTransport::Settings transportSettings;
  /// Most transport events read per frame; the rest wait for the next frame.
  std::size_t maxEventsPerFrame = 4096;

  ~NetworkManager() override;

  // ---- Session ----
  bool StartHost();
  bool StartServer();
  bool StartClient();
  void StopHost();
  void StopServer();
  void StopClient();
  /// A transport other than direct ENet (a relayed one); takes effect at the next start.
  void SetTransport(std::unique_ptr<Transport> transport);
  Transport* transport() const { return transport_.get(); }

  bool isNetworkActive() const { return serverActive_ || clientActive_; }
  bool serverActive() const { return serverActive_; }
  /// This device runs a client: joined to a host, or the host's own client.
  bool clientActive() const { return clientActive_; }
  bool clientConnected() const { return clientConnected_; }
  bool localClientActive() const { return serverActive_ && clientActive_; }
  /// The host: every live connection, its own first. A client: its connection to the host.
  std::vector<NetworkConnection*> connections() const;
  NetworkConnection* connection(int connectionId) const;
  /// This device's player object, once spawned.
  NetworkIdentity* localPlayer() const { return localPlayer_.get(); }

  // ---- Match maker (online matches through baize-relay) ----
  /// Where the relay is and how long it may take to answer (the game sets it from its
  /// settings; unset, the match maker's defaults).
  std::optional<MatchMakerClient::Settings> matchMakerSettings;
  /// Connects to the relay on the first request; the requests' answers go to the handlers below.
  void StartMatchMaker();
  /// Leaves the relay; requests still waiting are answered as failed.
  void StopMatchMaker();
  MatchMakerClient* matchMaker() const { return matchMaker_.get(); }
  void ListMatches(std::uint32_t page, std::uint32_t pageSize, const std::string& nameFilter,
                   bool filterOutPrivate, std::int32_t skill, std::int32_t domain,
                   MatchMakerClient::ListCallback callback);
  void CreateMatch(const std::string& name, std::uint32_t size, bool advertise,
                   const std::string& password, const std::string& publicAddress,
                   const std::string& privateAddress, std::int32_t skill, std::int32_t domain,
                   MatchMakerClient::MatchCallback callback);
  void JoinMatch(relay::MatchId networkId, const std::string& password,
                 const std::string& publicAddress, const std::string& privateAddress,
                 std::int32_t skill, std::int32_t domain, MatchMakerClient::MatchCallback callback);

  // ---- Objects (host) ----
  /// Gives the object an instance id and creates it on every client. `owner` gets client
  /// authority (refused unless the template allows it).
  bool Spawn(SceneObject& object, int owner = NetworkConnection::kNone);
  /// Spawns `object` as the player object of a connection.
  bool AddPlayerForConnection(NetworkConnection& connection, SceneObject& object);
  /// Removes the object from every device and destroys it here.
  void Unspawn(SceneObject& object);
  NetworkIdentity* FindObject(std::uint32_t netId) const;
  std::size_t spawnedCount() const { return spawned_.size(); }

  // ---- Hooks the game overrides ----
  virtual void OnStartHost() {}
  virtual void OnStartServer() {}
  virtual void OnStartClient() {}
  virtual void OnStopHost() {}
  virtual void OnStopServer() {}
  virtual void OnStopClient() {}
  virtual void OnServerConnect(NetworkConnection& /*connection*/) {}
  /// Default: spawns `playerPrefab` as the connection's player.
  virtual void OnServerAddPlayer(NetworkConnection& connection);
  /// Default: ServerDisconnectDefault.
  virtual void OnServerDisconnect(NetworkConnection& connection);
  virtual void OnClientConnect(NetworkConnection& /*connection*/) {}
  /// Default: ClientDisconnectDefault.
  virtual void OnClientDisconnect(NetworkConnection& connection);

  /// The answers of the match maker. A created match is hosted and a joined one joined, both
  /// through the relay.
  virtual void OnMatchList(bool success, const std::string& extendedInfo,
                           const std::vector<relay::MatchSummary>& matches);
  virtual void OnMatchCreate(bool success, const std::string& extendedInfo,
                             const MatchMakerClient::MatchInfo& info);
  virtual void OnMatchJoined(bool success, const std::string& extendedInfo,
                             const MatchMakerClient::MatchInfo& info);

  /// The host's handling of an ended connection: its objects are removed everywhere and
  /// authority it held returns to the host.
  void ServerDisconnectDefault(NetworkConnection& connection);
  /// The client's: it stops. What it showed stays until the next scene.
  void ClientDisconnectDefault(NetworkConnection& connection);

  // ---- Used by the networked components ----
  void SendCommand(NetworkBehaviour& sender, std::string_view name, const CallMessage& message);
  void SendRpc(NetworkBehaviour& sender, std::string_view name, const CallMessage& message);
  /// Queues an object's moving state; all queued ones leave together at the frame's end.
  void QueueTransform(NetworkIdentity& identity, const TransformEntry& entry);
  bool AssignAuthority(NetworkIdentity& identity, int connectionId);
  bool RemoveAuthority(NetworkIdentity& identity);
  void OnIdentityDestroyed(NetworkIdentity& identity);
  bool spawningFromMessage() const { return spawningFromMessage_; }

  /// Reads what arrived and runs it (the frame's input step; tests may call it directly).
  void Poll(int waitMs = 0);
  /// Sends changed variables and pushes queued messages out (the frame's send step).
  void Flush();

  /// When the other device (or the transport, about it) was last heard from, on the wall clock;
  /// the start of the session until then.
  std::chrono::steady_clock::time_point lastHeard() const { return lastHeard_; }

  /// Bytes handed to the transport per channel since the session started.
  std::uint64_t bytesSent(NetChannel channel) const {
    return bytesSent_[static_cast<std::size_t>(channel)];
  }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  struct LocalDelivery {
    std::vector<std::uint8_t> bytes;
  };

  bool StartTransportServer();
  void BeginServer();
  void HandleEvent(TransportEvent& event);
  void HandleServerData(NetworkConnection& connection, NetChannel channel,
                        std::span<const std::uint8_t> bytes);
  void HandleClientData(NetChannel channel, std::span<const std::uint8_t> bytes);
  void HandleCommand(NetworkConnection& connection, const CallMessage& message);
  void HandleClientTransform(NetworkConnection& connection, const TransformMessage& message);
  void FlushTransforms();
  bool HandleSpawn(SpawnMessage& message, std::string& error);
  bool HandleRpc(const CallMessage& message, std::string& error);
  bool HandleSyncVars(const SyncVarsMessage& message, std::string& error);
  bool HandleAuthority(const AuthorityMessage& message, std::string& error);
  void HandleTransform(const TransformMessage& message);
  void DeliverLocal();
  void EndConnection(NetworkConnection& connection, std::string_view reason);
  void EndClientConnection(std::string_view reason);
  void RemoveConnection(int connectionId);

  void SendTo(NetworkConnection& connection, NetChannel channel,
              const std::vector<std::uint8_t>& bytes);
  void SendToClients(NetChannel channel, const std::vector<std::uint8_t>& bytes,
                     int except = NetworkConnection::kNone);
  std::vector<std::uint8_t> SpawnMessageFor(NetworkIdentity& identity, int connectionId) const;
  void SendSpawnedObjects(NetworkConnection& connection);
  void FlushSyncVars();
  void StartClientSide(NetworkIdentity& identity, bool isLocalPlayer, bool hasAuthority);
  void AdoptSceneObjects();
  void SpawnSceneObjects();
  void ResetObjects(bool serverSide);
  const Template* FindTemplate(std::uint32_t assetId) const;

  bool UsesMatchMaker(const char* request);
  bool BeginRelayedSession();
  void EndRelayedSession();

  // How many ended connections stay readable, and how a connection is named in the log.
  static constexpr std::size_t kEndedKept = 64;
  static std::string Describe(const NetworkConnection& connection);

  std::shared_ptr<MatchMakerClient> matchMaker_;
  // The transport was set for one match through the relay; the next session is direct again.
  bool relayed_ = false;
  std::unique_ptr<Transport> transport_;
  std::unique_ptr<Transport> nextTransport_;
  bool serverActive_ = false;
  bool clientActive_ = false;
  bool clientConnected_ = false;
  bool spawningFromMessage_ = false;
  std::map<int, std::unique_ptr<NetworkConnection>> connections_;
  std::unique_ptr<NetworkConnection> toHost_;
  // Ended connections stay readable for a while, for continuations the game runs later.
  std::deque<std::unique_ptr<NetworkConnection>> ended_;
  std::map<std::uint32_t, Ref<NetworkIdentity>> spawned_;
  std::vector<Ref<NetworkIdentity>> sceneObjects_;
  std::vector<LocalDelivery> localQueue_;
  struct QueuedTransform {
    Ref<NetworkIdentity> identity;
    TransformEntry entry;
  };
  std::vector<QueuedTransform> transforms_;
  std::vector<TransportEvent> events_;
  Ref<NetworkIdentity> localPlayer_;
  std::uint32_t nextNetId_ = 1;
  std::uint64_t bytesSent_[kNetChannelCount] = {0, 0, 0};
  std::chrono::steady_clock::time_point lastHeard_{};
  int inputHook_ = 0, sendHook_ = 0, sceneHook_ = 0;
};

}  // namespace engine
