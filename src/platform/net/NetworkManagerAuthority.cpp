// NetworkManager: handing an object's authority to a connection and taking it back (host).
#include "platform/net/NetworkManager.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/net/NetCodec.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkIdentity.h"

namespace engine {

// ---- Authority (host) ------------------------------------------------------------------------

bool NetworkManager::AssignAuthority(NetworkIdentity& id, int connectionId) {
  NetworkConnection* c = connection(connectionId);
  // A connection told to end stays in the map, marked closing, until its Disconnected event is
  // handled; authority given to it now would go to a holder about to leave.
  if (!c || c->closing) {
    Log::Warn(Str("net: authority over ", id.sceneObject().name, " not given: connection ",
                  connectionId, " is gone"));
    return false;
  }
  if (!id.allowClientAuthority && !id.isPlayer_) {
    Log::Warn(Str("net: ", id.sceneObject().name, " does not allow client authority"));
    return false;
  }
  // Asking again for the present holder succeeds without a second notice, so OnStartAuthority does
  // not run twice for one grant.
  if (id.authorityConnection_ == connectionId) return true;
  // Authority is never moved in one step. With connection 2 holding it, a request for 3 returns
  // false until RemoveAuthority has cleared 2.
  if (id.authorityConnection_ != NetworkConnection::kNone) {
    Log::Warn(Str("net: authority over ", id.sceneObject().name, " not given: connection ",
                  id.authorityConnection_, " holds it; take it back first"));
    return false;
  }
  // HandleCommand and HandleClientTransform go by this field on the host, not by hasAuthority_,
  // which tells a device about itself.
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
  // Kept aside because the field is cleared first and the old holder still has to be told.
  int holder = id.authorityConnection_;
  if (holder == NetworkConnection::kNone) return true;
  id.authorityConnection_ = NetworkConnection::kNone;
  if (holder == NetworkConnection::kLocal) {
    id.hasAuthority_ = false;
    for (NetworkBehaviour* b : id.behaviours_) b->OnStopAuthority();
  } else if (NetworkConnection* c = connection(holder)) {
    // A holder whose connection is no longer found gets no message; the field is cleared either
    // way.
    SendTo(*c, NetChannel::Reliable, EncodeAuthority({id.netId_, false}));
  }
  return true;
}

}  // namespace engine
