/*
 * Keeps a list of identities as they are created, for the network manager to take after a scene
 * build, and reports destroyed ones back to it. Session state lives in the identity, but changes
 * of authority go through the manager, which also tells the client concerned.
 */
#include "platform/net/NetworkIdentity.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkManager.h"

namespace engine {

namespace {
std::vector<Ref<NetworkIdentity>>& Created() {
  static std::vector<Ref<NetworkIdentity>> created;
  return created;
}
}  // namespace

void NetworkIdentity::OnCreate() {
  NetworkManager* manager = NetworkManager::Instance();
  // An object built from a spawn message is left out, since HandleSpawn numbers it itself and a
  // scene load must not adopt it.
  if (!manager || !manager->spawningFromMessage()) Created().emplace_back(this);
}

void NetworkIdentity::OnDestroy() {
  if (NetworkManager* manager = NetworkManager::Instance()) manager->OnIdentityDestroyed(*this);
}

std::vector<Ref<NetworkIdentity>> NetworkIdentity::TakeCreated() {
  std::vector<Ref<NetworkIdentity>> out;
  out.swap(Created());
  return out;
}

void NetworkIdentity::ForgetCreated() { Created().clear(); }

void NetworkIdentity::CollectBehaviours() {
  behaviours_ = sceneObject().GetComponents<NetworkBehaviour>();
}

void NetworkIdentity::ResetSession() {
  // assetId_ and sceneId_ stay, so a scene object can be spawned again under its old scene id in a
  // later session.
  netId_ = 0;
  isServer_ = isClient_ = isLocalPlayer_ = hasAuthority_ = isPlayer_ = false;
  authorityConnection_ = spawnOwner_ = NetworkConnection::kNone;
}

bool NetworkIdentity::AssignClientAuthority(int connectionId) {
  NetworkManager* manager = NetworkManager::Instance();
  if (!manager || !isServer_) {
    Log::Warn(Str("net: authority over ", sceneObject().name, " can only be given by the host"));
    return false;
  }
  return manager->AssignAuthority(*this, connectionId);
}

bool NetworkIdentity::RemoveClientAuthority() {
  NetworkManager* manager = NetworkManager::Instance();
  if (!manager || !isServer_) {
    Log::Warn(Str("net: authority over ", sceneObject().name, " can only be taken by the host"));
    return false;
  }
  return manager->RemoveAuthority(*this);
}

}  // namespace engine
