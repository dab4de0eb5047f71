#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/net/NetworkConnection.h"

namespace engine {

class NetworkBehaviour;
class NetworkManager;

/// Makes a scene object a networked object: it carries the instance id, who owns it and
/// which side this device plays for it. The object's networked behaviours are the
/// NetworkBehaviour components on the same scene object, in their order.
class NetworkIdentity final : public Component {
 public:
  /// Set in the template: whether the host may hand this object to a client (spawn it with
  /// client authority, or give authority at run time). Player objects always may.
  bool allowClientAuthority = false;

  std::uint32_t netId() const { return netId_; }
  std::uint32_t assetId() const { return assetId_; }
  std::uint32_t sceneId() const { return sceneId_; }
  bool isServer() const { return isServer_; }
  bool isClient() const { return isClient_; }
  bool isLocalPlayer() const { return isLocalPlayer_; }
  bool hasAuthority() const { return hasAuthority_; }
  bool isPlayer() const { return isPlayer_; }
  /// On the host: the connection with authority over the object (NetworkConnection::kNone
  /// when the host alone moves it).
  int connectionToClient() const { return authorityConnection_; }

  /// On the host: lets one connection command and move this object. Refused (with a log
  /// line) when another connection already holds it or the template does not allow it.
  bool AssignClientAuthority(int connectionId);
  /// On the host: takes authority back. Refused for a player object.
  bool RemoveClientAuthority();

  const std::vector<NetworkBehaviour*>& behaviours() const { return behaviours_; }

  void OnCreate() override;
  void OnDestroy() override;

  /// Identities created since the last call, oldest first (the network manager takes the
  /// ones a scene build made and treats them as the scene's networked objects).
  static std::vector<Ref<NetworkIdentity>> TakeCreated();
  static void ForgetCreated();

 private:
  friend class NetworkManager;
  void CollectBehaviours();
  void ResetSession();

  std::uint32_t netId_ = 0;
  std::uint32_t assetId_ = 0;
  std::uint32_t sceneId_ = 0;
  bool isServer_ = false;
  bool isClient_ = false;
  bool isLocalPlayer_ = false;
  bool hasAuthority_ = false;
  bool isPlayer_ = false;
  int authorityConnection_ = NetworkConnection::kNone;
  int spawnOwner_ = NetworkConnection::kNone;  // its objects go when this connection ends
  std::vector<NetworkBehaviour*> behaviours_;
};

}  // namespace engine
