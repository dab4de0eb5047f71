// NetworkManager: the scene's own objects, spawning and unspawning on the host, and each
// spawned object's start on a client.
#include "platform/net/NetworkManager.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/net/NetCodec.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkHash.h"
#include "platform/net/NetworkIdentity.h"

namespace engine {

// ---- Scene objects ---------------------------------------------------------------------------

void NetworkManager::AdoptSceneObjects() {
  sceneObjects_.clear();
  // Numbering starts at 1 because a sceneId_ of 0 marks an object that did not come from the
  // scene. The number is the position in creation order, and spawn messages carry it, so host and
  // client must create their scene objects in the same order.
  std::uint32_t next = 1;
  for (Ref<NetworkIdentity>& ref : NetworkIdentity::TakeCreated()) {
    NetworkIdentity* id = ref.get();
    // Objects already in a session, or made from a template, are not the scene's own and take no
    // number.
    if (!id || id->netId_ != 0 || id->assetId_ != 0) continue;
    id->sceneId_ = next++;
    sceneObjects_.push_back(ref);
    // Scene objects wait for the session: the host spawns them, a client is told of them.
    id->sceneObject().SetActive(false);
  }
  if (serverActive_) SpawnSceneObjects();
}

void NetworkManager::SpawnSceneObjects() {
  // Objects that already have a netId_ are passed over, so a repeated call spawns just the ones
  // still waiting.
  for (Ref<NetworkIdentity>& ref : sceneObjects_)
    if (NetworkIdentity* id = ref.get(); id && id->netId_ == 0) Spawn(id->sceneObject());
}

const Template* NetworkManager::FindTemplate(std::uint32_t assetId) const {
  // Compares hashes of the names, with the spawnable list ahead of the player template. The result
  // points into the manager's own members, so it must not be kept across a change to them.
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
  // Already spawned: refused without a log entry, and its id and owner stay as they are.
  if (id->netId_ != 0) return false;
  if (owner != NetworkConnection::kNone && !connection(owner)) {
    Log::Warn(Str("net: ", object.name, " spawned for connection ", owner, ", which is gone"));
    return false;
  }
  // A player object is exempt from allowClientAuthority, which is why AddPlayerForConnection marks
  // it before calling here. For other objects the spawn goes on, but without an owner.
  if (owner != NetworkConnection::kNone && !id->allowClientAuthority && !id->isPlayer_) {
    Log::Warn(Str("net: ", object.name, " does not allow client authority; spawned for the host"));
    owner = NetworkConnection::kNone;
  }
  // With neither a scene number nor a template code, a client could not tell what to create. The
  // code is then derived from the object's name, which must equal that of a registered template or
  // the player template.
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
  // The id, the flags and the entry in spawned_ are set before any behaviour is notified, so a
  // callback that looks the object up with FindObject finds it.
  id->netId_ = nextNetId_++;
  id->isServer_ = true;
  id->authorityConnection_ = owner;
  id->spawnOwner_ = owner;
  id->CollectBehaviours();
  spawned_[id->netId_] = Ref<NetworkIdentity>(id);
  if (!object.activeSelf()) object.SetActive(true);
  for (NetworkBehaviour* b : id->behaviours_) b->OnStartServer();
  // The host's own client gets no spawn message, since SendTo skips it; its side is started
  // directly on the same object.
  if (clientActive_) {
    bool local = owner == NetworkConnection::kLocal;
    StartClientSide(*id, local && id->isPlayer_, local);
  }
  // Built after the start callbacks, so the initial state includes whatever they changed.
  for (auto& [cid, c] : connections_)
    if (!c->isLocal() && !c->closing) SendTo(*c, NetChannel::Reliable, SpawnMessageFor(*id, cid));
  // The spawn messages carried the full state; bits left set would make the next FlushSyncVars
  // send the same values again.
  for (NetworkBehaviour* b : id->behaviours_) b->ClearAllDirtyBits();
  return true;
}

bool NetworkManager::AddPlayerForConnection(NetworkConnection& connection, SceneObject& object) {
  NetworkIdentity* id = object.GetComponent<NetworkIdentity>();
  if (!id) {
    Log::Error(Str("net: the player object ", object.name, " has no network identity"));
    return false;
  }
  // Must precede Spawn, which reads the flag for the authority check and for the local player
  // start.
  id->isPlayer_ = true;
  return Spawn(object, connection.connectionId);
}

void NetworkManager::OnServerAddPlayer(NetworkConnection& connection) {
  if (!playerPrefab) return;
  SceneObject& player = Engine::Get().Instantiate(playerPrefab);
  AddPlayerForConnection(connection, player);
}

void NetworkManager::Unspawn(SceneObject& object) {
  // The object is still read after Destroy, so this relies on Destroy not freeing it at once.
  // Calling OnIdentityDestroyed here ends the object's session now; a later call for the same
  // identity finds no entry and does nothing.
  Engine::Get().Destroy(&object);
  if (NetworkIdentity* id = object.GetComponent<NetworkIdentity>()) OnIdentityDestroyed(*id);
}

void NetworkManager::OnIdentityDestroyed(NetworkIdentity& identity) {
  if (identity.netId_ == 0) return;
  auto it = spawned_.find(identity.netId_);
  // Only the identity registered under this number may remove the entry.
  if (it == spawned_.end() || it->second.get() != &identity) return;
  spawned_.erase(it);
  if (identity.isServer_ && serverActive_)
    SendToClients(NetChannel::Reliable, EncodeDestroy({identity.netId_}));
  if (localPlayer_.get() == &identity) localPlayer_.Reset();
  // Comes last because the lookup and the destroy message above need netId_.
  identity.ResetSession();
}

NetworkIdentity* NetworkManager::FindObject(std::uint32_t netId) const {
  auto it = spawned_.find(netId);
  // Null covers both an unknown id and an entry whose object is already gone.
  return it == spawned_.end() ? nullptr : it->second.get();
}

std::vector<std::uint8_t> NetworkManager::SpawnMessageFor(NetworkIdentity& id,
                                                          int connectionId) const {
  SpawnMessage m;
  m.netId = id.netId_;
  // The scene number wins: exactly one of the two codes is sent for an object that has both.
  m.assetId = id.sceneId_ ? 0 : id.assetId_;
  m.sceneId = id.sceneId_;
  // These flags are why the message is built per connection. For a player owned by connection 3,
  // connection 3 gets true for both and connection 4 gets false for both.
  m.hasAuthority = id.authorityConnection_ == connectionId;
  m.isLocalPlayer = m.hasAuthority && id.isPlayer_;
  m.position = id.transform().position();
  m.rotation = id.transform().rotation();
  // Each behaviour adds one entry, even an empty one, so that the position in states matches the
  // position in behaviours_.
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
  // The flags are set before any callback, so a behaviour can already send commands from
  // OnStartClient if this device has authority.
  id.isClient_ = true;
  id.isLocalPlayer_ = isLocalPlayer;
  id.hasAuthority_ = hasAuthority;
  if (isLocalPlayer) localPlayer_.Reset(&id);
  // A behaviour's notification may destroy the object; the Refs notice.
  std::vector<Ref<NetworkBehaviour>> behaviours(id.behaviours_.begin(), id.behaviours_.end());
  for (auto& b : behaviours)
    if (b) b->OnStartClient();
  // Separate passes keep the stages in order across the whole object: every surviving behaviour
  // has had OnStartClient before the first OnStartAuthority, and the local player stage comes
  // after both.
  if (hasAuthority)
    for (auto& b : behaviours)
      if (b) b->OnStartAuthority();
  if (isLocalPlayer)
    for (auto& b : behaviours)
      if (b) b->OnStartLocalPlayer();
}

}  // namespace engine
