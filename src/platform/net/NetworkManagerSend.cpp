// NetworkManager: sending: to one connection or every client, commands and remote calls, and the
// batched transforms and sync variables of each frame.
#include "platform/net/NetworkManager.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/net/NetCodec.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkIdentity.h"

namespace engine {

// ---- Sending ---------------------------------------------------------------------------------

void NetworkManager::SendTo(NetworkConnection& c, NetChannel channel,
                            const std::vector<std::uint8_t>& bytes) {
  // Messages for the host's own client stop here without a log entry: it is served in process
  // instead, through HandleCommand, localQueue_ and StartClientSide.
  if (c.isLocal() || c.closing || !transport_) return;
  if (bytes.size() > NetLimits::kMaxMessageBytes) {
    Log::Error(Str("net: a message of ", bytes.size(), " bytes is over the limit; not sent"));
    return;
  }
  transport_->Send(c.connectionId, channel, bytes);
  // Counted per channel, and only after the checks above, so a message that was dropped adds
  // nothing.
  bytesSent_[static_cast<std::size_t>(channel)] += bytes.size();
}

void NetworkManager::SendToClients(NetChannel channel, const std::vector<std::uint8_t>& bytes,
                                   int except) {
  // The host's own connection can be in this map as well; SendTo skips it.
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
  // With no connection to the host the command is dropped without a log entry.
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
  // Encoded once for all remote clients. The buffer is moved into localQueue_ only after the last
  // send has read it, and the host's own client gets the call from that queue, not inside this
  // function.
  auto bytes = EncodeCall(MessageKind::Rpc, message);
  SendToClients(NetChannel::Reliable, bytes);
  if (clientActive_) localQueue_.push_back({std::move(bytes)});
}

void NetworkManager::QueueTransform(NetworkIdentity& id, const TransformEntry& entry) {
  // An id of 0 means the object is not spawned. Once the queue is full, further entries are
  // dropped, not kept for a later frame.
  if (id.netId_ == 0 || transforms_.size() >= NetLimits::kMaxSpawnedObjects) return;
  // Held through a Ref because the object may be destroyed before the flush; FlushTransforms then
  // finds null and skips the entry.
  transforms_.push_back({Ref<NetworkIdentity>(&id), entry});
}

void NetworkManager::FlushTransforms() {
  if (transforms_.empty()) return;
  std::vector<QueuedTransform> queued;
  // Taking the whole queue leaves transforms_ empty even when neither branch below has anyone to
  // send to, so old states do not pile up.
  queued.swap(transforms_);
  auto sendBatch = [&](NetworkConnection& c, auto&& include) {
    TransformMessage m;
    m.time = static_cast<float>(Time::realtime);
    for (QueuedTransform& q : queued) {
      NetworkIdentity* id = q.identity.get();
      if (!id || id->netId_ == 0 || !include(*id)) continue;
      m.entries.push_back(q.entry);
      // A full message goes out at once and m is reused with the same time. 300 accepted entries
      // leave as 255 and then 45; 510 leave as two full messages, and the check after the loop
      // finds nothing more to send.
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
    // Authority is tested now and not when the entry was queued, so an object handed over in
    // between is left out.
    sendBatch(*toHost_, [](NetworkIdentity& id) { return id.hasAuthority_; });
  }
}

void NetworkManager::FlushSyncVars() {
  if (!serverActive_) return;
  for (auto& [netId, ref] : spawned_) {
    NetworkIdentity* id = ref.get();
    if (!id) continue;
    // The index is how the message names the behaviour, so the order of behaviours_ has to be the
    // same on both devices.
    for (std::size_t i = 0; i < id->behaviours_.size(); ++i) {
      NetworkBehaviour* b = id->behaviours_[i];
      if (b->syncVarDirtyBits() == 0) continue;
      ByteWriter w;
      // Serialised before the bits are cleared: the payload opens with the dirty bits, which say
      // which values follow.
      b->OnSerialize(w, false);
      b->ClearAllDirtyBits();
      SendToClients(NetChannel::Reliable,
                    EncodeSyncVars({netId, static_cast<std::uint8_t>(i), w.Take()}));
    }
  }
}

void NetworkManager::Flush() {
  // The transport is flushed last so that it covers what these two calls have just handed over.
  FlushSyncVars();
  FlushTransforms();
  if (transport_ && transport_->active()) transport_->Flush();
}

}  // namespace engine
