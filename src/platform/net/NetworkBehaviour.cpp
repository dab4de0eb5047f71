/*
 * Sends a component's changed variables and named calls to other devices and applies what arrives
 * from them. Values go out in registration order with nothing between them, so both ends must
 * register the same variables in the same order. Outgoing calls pass through SendCall, which
 * checks that some component of the object can answer before handing the message to the manager;
 * incoming ones are matched by kind and code in Invoke. The object's NetworkIdentity answers the
 * questions about role and id, and without one they come out as false or 0.
 */
#include "platform/net/NetworkBehaviour.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkManager.h"

namespace engine {

NetworkIdentity* NetworkBehaviour::identity() const {
  // The cache is mutable so that const queries can fill it. A lookup that finds nothing leaves it
  // empty, so the next query looks again.
  if (!identity_) identity_.Reset(sceneObject().GetComponent<NetworkIdentity>());
  return identity_.get();
}

bool NetworkBehaviour::isServer() const {
  NetworkIdentity* id = identity();
  return id && id->isServer();
}

bool NetworkBehaviour::isClient() const {
  NetworkIdentity* id = identity();
  return id && id->isClient();
}

bool NetworkBehaviour::isLocalPlayer() const {
  NetworkIdentity* id = identity();
  return id && id->isLocalPlayer();
}

bool NetworkBehaviour::hasAuthority() const {
  NetworkIdentity* id = identity();
  return id && id->hasAuthority();
}

std::uint32_t NetworkBehaviour::netId() const {
  NetworkIdentity* id = identity();
  // 0 means "no id": SendCall refuses to send for it, and a server numbers its objects from 1.
  return id ? id->netId() : 0;
}

void NetworkBehaviour::SetDirtyBit(std::uint32_t bits) { dirtyBits_ |= bits; }

void NetworkBehaviour::OnSerialize(ByteWriter& w, bool initialState) const {
  // With bits 1, 2 and 4 registered and dirtyBits_ at 5, an update is the word 5 followed by the
  // first and third values.
  if (!initialState) w.VarUInt(dirtyBits_);
  for (const SyncVar& v : syncVars_)
    if (initialState || (dirtyBits_ & v.bit)) v.write(w);
}

bool NetworkBehaviour::OnDeserialize(ByteReader& r, bool initialState) {
  std::uint32_t bits = ~0u;
  if (!initialState) {
    auto dirty = r.VarUInt32();
    if (!dirty) return false;
    bits = *dirty;
    // The union of the registered bits. With 1, 2 and 4 it is 7, so an incoming 9 leaves 8 over
    // and is refused before a field is touched.
    std::uint32_t known = 0;
    for (const SyncVar& v : syncVars_) known |= v.bit;
    if (bits & ~known) return false;  // a variable this behaviour does not have
  }
  // Must walk in the order OnSerialize wrote. A failed read stops here, and fields read before it
  // keep their new values.
  for (SyncVar& v : syncVars_)
    if ((bits & v.bit) && !v.read(r, !initialState)) return false;
  return true;
}

NetworkBehaviour::CallResult NetworkBehaviour::Invoke(MessageKind kind, std::uint32_t code,
                                                      ByteReader& args) {
  for (Call& call : calls_) {
    if (call.kind != kind || call.code != code) continue;
    // BadArguments means a value did not decode or bytes were left over; the member function has
    // not run then.
    return call.invoke(*this, args) ? CallResult::Done : CallResult::BadArguments;
  }
  return CallResult::UnknownCode;
}

const std::string* NetworkBehaviour::CallName(MessageKind kind, std::uint32_t code) const {
  for (const Call& call : calls_)
    if (call.kind == kind && call.code == code) return &call.name;
  return nullptr;
}

void NetworkBehaviour::AddCall(Call call) {
  // Invoke stops at the first match, so a second entry with the same kind and code could not be
  // reached. The first registration stays.
  for (const Call& c : calls_)
    if (c.code == call.code && c.kind == call.kind) {
      Log::Error(
          Str("net: ", call.name, " is registered twice (or its code clashes with ", c.name, ")"));
      return;
    }
  calls_.push_back(std::move(call));
}

void NetworkBehaviour::SendCall(MessageKind kind, std::string_view name,
                                std::vector<std::uint8_t> args) {
  NetworkManager* manager = NetworkManager::Instance();
  // Past this point identity() can be dereferenced and the message carries a nonzero id.
  if (!manager || !identity() || netId() == 0) {
    Log::Warn(Str("net: ", name, " sent by an object that is not networked; dropped"));
    return;
  }
  CallMessage message{netId(), NetworkHash(name), std::move(args)};
  // The receiver looks the code up among the object's components, and a code none of them has
  // ends the connection there: a member of another class (which compiles) stops here.
  const std::vector<NetworkBehaviour*>& components = identity()->behaviours();
  if (!components.empty() &&
      std::none_of(components.begin(), components.end(),
                   [&](const NetworkBehaviour* b) { return b->HasCall(kind, message.code); })) {
    Log::Error(Str("net: ", name, " is not a call of any component of ", sceneObject().name,
                   "; not sent"));
    return;
  }
  if (kind == MessageKind::Command) {
    manager->SendCommand(*this, name, message);
  } else {
    manager->SendRpc(*this, name, message);
  }
}

const NetworkBehaviour::SyncVar* NetworkBehaviour::FindSyncVar(const void* field) const {
  // Matched by address, so SetSyncVar must be given the very field that was registered. For
  // another one it still stores and marks, but runs no hook.
  for (const SyncVar& v : syncVars_)
    if (v.field == field) return &v;
  return nullptr;
}

bool NetworkBehaviour::HostHookDue() const {
  NetworkManager* manager = NetworkManager::Instance();
  return isServer() && manager && manager->localClientActive();
}

}  // namespace engine
