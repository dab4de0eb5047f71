// NetworkManager: connections ending: kept readable a while, closed for a reason, and what the
// host and a client do by default when one ends.
#include "platform/net/NetworkManager.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/net/NetworkIdentity.h"

namespace engine {

// Moves the connection object instead of destroying it, so pointers to it stay valid until
// kEndedKept (64) later ones have ended: the 65th entry pushes out the oldest. An unknown id is
// ignored.
void NetworkManager::RemoveConnection(int connectionId) {
  auto it = connections_.find(connectionId);
  if (it == connections_.end()) return;
  ended_.push_back(std::move(it->second));
  connections_.erase(it);
  while (ended_.size() > kEndedKept) ended_.pop_front();
}

// Only marks the connection and asks the transport to close it. The entry stays in connections_
// until HandleEvent sees the Disconnected event, and until then closing makes HandleEvent drop
// further data from it.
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

// ---- Default handling of an ended connection ----------------------------------------------------

void NetworkManager::OnServerDisconnect(NetworkConnection& connection) {
  ServerDisconnectDefault(connection);
}

void NetworkManager::OnClientDisconnect(NetworkConnection& connection) {
  ClientDisconnectDefault(connection);
}

void NetworkManager::ServerDisconnectDefault(NetworkConnection& connection) {
  // Both lists are filled before anything is changed, so that Unspawn cannot alter spawned_ under
  // the loop.
  std::vector<Ref<NetworkIdentity>> owned, held;
  for (auto& [netId, ref] : spawned_)
    if (NetworkIdentity* id = ref.get()) {
      // Tested first: an object spawned for this connection is removed even if it also holds the
      // authority. One it merely had authority over stays in the session.
      if (id->spawnOwner_ == connection.connectionId)
        owned.push_back(ref);
      else if (id->authorityConnection_ == connection.connectionId)
        held.push_back(ref);
    }
  for (auto& ref : held)
    if (ref) ref->authorityConnection_ = NetworkConnection::kNone;
  // The reference is tested again for each object, since removing one may have taken another with
  // it.
  for (auto& ref : owned)
    if (ref) Unspawn(ref->sceneObject());
}

void NetworkManager::ClientDisconnectDefault(NetworkConnection& /*connection*/) { StopClient(); }

}  // namespace engine
