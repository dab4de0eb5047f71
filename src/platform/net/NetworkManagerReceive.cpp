// NetworkManager: receiving: polling the transport, the local queue, and each message from a
// client or from the host, every byte of it checked.
#include "platform/net/NetworkManager.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/net/NetCodec.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkTransform.h"

namespace engine {

// ---- Receiving -------------------------------------------------------------------------------

void NetworkManager::Poll(int waitMs) {
  NetworkIdentity::ForgetCreated();
  // The host's own client gets its remote calls from a queue, not from the transport. This comes
  // before the early return below, so they are delivered even if the transport is not active.
  if (clientActive_ && serverActive_) DeliverLocal();
  // Until it holds a seat nobody else reads the relay's answers.
  if (matchMaker_ && !(transport_ && transport_->active())) matchMaker_->Poll();
  // Tested only after the match maker was polled: an answer handled there may have started a
  // session through OnMatchCreate or OnMatchJoined, and its transport can then be read in this
  // same call.
  if (!transport_ || !transport_->active()) return;
  events_.clear();
  // With the default limit of 4096, a backlog of 5000 events is read as 4096 now and 904 in the
  // next call.
  transport_->Poll(events_, maxEventsPerFrame, waitMs);
  if (!events_.empty()) lastHeard_ = std::chrono::steady_clock::now();
  // Handling one event may stop the session. HandleEvent looks at serverActive_ and clientActive_
  // afresh for each event, so those left in the batch are then ignored.
  for (TransportEvent& e : events_) HandleEvent(e);
}

void NetworkManager::DeliverLocal() {
  std::vector<LocalDelivery> queue;
  // Swapped out first, because a remote call may itself queue another one. That one lands in the
  // emptied localQueue_ and waits for the next Poll, and the vector being walked does not change.
  queue.swap(localQueue_);
  for (LocalDelivery& d : queue) {
    std::string error;
    auto decoded = DecodeMessage(d.bytes, error);
    if (!decoded) continue;  // made here; cannot be malformed
    // Only call messages may be put in the local queue: std::get throws on another kind.
    auto& call = std::get<CallMessage>(decoded->message);
    // The object may have gone since the call was made.
    if (!FindObject(call.netId)) continue;
    // There is no connection to end here, so a failure is only logged; HandleClientData leaves the
    // host on the same failure.
    if (!HandleRpc(call, error)) Log::Error(Str("net: a remote call to this host failed: ", error));
  }
}

void NetworkManager::HandleEvent(TransportEvent& e) {
  using Type = TransportEvent::Type;
  // While a server runs, each transport event is taken as coming from a remote client, even if
  // this device also has its own client.
  if (serverActive_) {
    if (e.type == Type::Connected) {
      // With maxConnections at 4, a newcomer that finds 4 entries is let in and one that finds 5
      // is refused.
      if (connections_.size() > static_cast<std::size_t>(maxConnections)) {
        Log::Warn(Str("net: connection ", e.connection, " refused: the host is full"));
        transport_->Disconnect(e.connection);
        return;
      }
      // The entry is in the map before the hooks run, so that code called from them can look the
      // connection up by its id.
      auto& c = connections_[e.connection];
      c = std::make_unique<NetworkConnection>(e.connection, transport_->Address(e.connection));
      Log::Info(Str("net: ", Describe(*c), " joined"));
      OnServerConnect(*c);
      // Existing objects go out first and the newcomer's player is added afterwards. A client must
      // be told of an object just once: HandleSpawn fails on a netId it already has, and the
      // client then leaves.
      SendSpawnedObjects(*c);
      OnServerAddPlayer(*c);
    } else if (e.type == Type::Disconnected) {
      auto it = connections_.find(e.connection);
      // A connection refused as surplus never got an entry, so its end reaches neither the game
      // nor ended_.
      if (it == connections_.end()) return;
      Log::Info(Str("net: ", Describe(*it->second), " ended"));
      // Both flags are set before the hook so the game can read them there. The hook runs while
      // the connection is still in the map; RemoveConnection then finds it again by id, as the
      // hook may have changed the map.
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
    // No connection object means that no Connected event came: the attempt failed. One is made
    // from the configured address so that OnClientDisconnect has something to receive.
    if (!toHost_) {
      Log::Warn(Str("net: could not reach ", networkAddress, ":", networkPort));
      toHost_ = std::make_unique<NetworkConnection>(e.connection, networkAddress);
    }
    Log::Info("net: the connection to the host ended");
    toHost_->closing = true;
    toHost_->serviceLost = e.serviceLost;
    clientConnected_ = false;
    NetworkConnection& c = *toHost_;
    // Kept as the last step: by default the hook stops the client, so nothing after it may count
    // on session state.
    OnClientDisconnect(c);
  } else if (toHost_ && !toHost_->closing) {
    HandleClientData(e.channel, e.data);
  }
}

void NetworkManager::HandleServerData(NetworkConnection& c, NetChannel channel,
                                      std::span<const std::uint8_t> bytes) {
  // A client has no business on this channel, so its connection is ended; HandleClientData merely
  // skips the same channel, because there the relay itself may be speaking.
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
  // Each kind is accepted on one channel only: commands on Reliable, transforms on Unreliable.
  // Bytes that cannot be decoded end the connection, while a misplaced but well-formed message
  // does not.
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

// Checks the object, the code, the sender's authority and then the arguments. Missing authority
// only refuses the command; a failure of the other three ends the connection.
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
  // Dereferenced without a test, which relies on HasCall having just found this code on the
  // target.
  const std::string& name = *target->CallName(MessageKind::Command, m.code);
  if (id->authorityConnection_ != c.connectionId) {
    Log::Warn(Str("net: ", name, " refused: ", Describe(c), " has no authority over ",
                  id->sceneObject().name));
    return;
  }
  // The arguments are read only after the authority check, so a refused command is not parsed at
  // all.
  ByteReader args(m.args);
  if (target->Invoke(MessageKind::Command, m.code, args) ==
      NetworkBehaviour::CallResult::BadArguments)
    EndConnection(c, Str("malformed arguments for ", name));
}

void NetworkManager::HandleClientTransform(NetworkConnection& c, const TransformMessage& m) {
  // Entries are judged one by one: if a message moves objects 5, 6 and 7 and the sender has lost
  // 6, then 5 and 7 are still applied.
  for (const TransformEntry& e : m.entries) {
    NetworkIdentity* id = FindObject(e.netId);
    // Authority may have been taken back while the update was on its way: not an offence.
    if (!id || id->authorityConnection_ != c.connectionId) continue;
    NetworkTransform* nt = id->sceneObject().GetComponent<NetworkTransform>();
    if (!nt) {
      EndConnection(c, Str("a transform for ", id->sceneObject().name, ", which has none synced"));
      return;
    }
    // The sender's time goes with the host's own snapshot; QueueTransform receives the entry
    // without it.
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
  // Compares two yes/no answers: a transform must be on Unreliable and any other kind must not. A
  // transform on Reliable gives true != false and is ignored; a remote call on Reliable gives
  // false != false and passes.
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
      // The id leaves the table before the object is destroyed, so later messages cannot reach a
      // dying object and the id no longer counts as a duplicate in HandleSpawn.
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
  // The handlers only fill in error and return false; leaving the host is decided here, once, for
  // all of them.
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
  // A sceneId of 0 means the object is built from a template. Other values count from 1, so 3
  // stands for sceneObjects_[2].
  bool fromTemplate = m.sceneId == 0;
  if (!fromTemplate) {
    // The range is tested before the element is touched. With 5 scene objects, 5 is the last valid
    // id and 6 is refused, as is an object that is gone or already has a netId_.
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
    // Raised only around Instantiate, so that networked components created inside it can ask
    // spawningFromMessage() and learn that the host ordered this object.
    spawningFromMessage_ = true;
    object = &Engine::Get().Instantiate(*t, m.position, m.rotation);
    spawningFromMessage_ = false;
  }
  NetworkIdentity* id = object->GetComponent<NetworkIdentity>();
  auto fail = [&](std::string why) {
    error = std::move(why);
    // Only an object built here is destroyed again. A scene object belongs to the scene and stays,
    // already at the position from the message.
    if (fromTemplate) Engine::Get().Destroy(object);
    return false;
  };
  if (!id) return fail(Str(object->name, " has no network identity here"));
  id->CollectBehaviours();
  // States are matched to behaviours by position, states[i] to behaviours_[i], so both devices
  // must have the same behaviours in the same order. An unequal count shows that they differ.
  if (id->behaviours_.size() != m.states.size())
    return fail(Str(object->name, " has ", id->behaviours_.size(), " networked behaviours here, ",
                    m.states.size(), " in the message"));
  for (std::size_t i = 0; i < m.states.size(); ++i) {
    ByteReader r(m.states[i]);
    // Each behaviour must use up its bytes exactly; leftover bytes fail the spawn just as a failed
    // read does.
    if (!id->behaviours_[i]->OnDeserialize(r, true) || !r.AtEnd())
      return fail(Str("a malformed initial state for ", object->name));
  }
  // The object is registered only once every state has been read, so a failed spawn leaves no
  // entry in spawned_.
  id->netId_ = m.netId;
  id->assetId_ = m.assetId;
  id->isPlayer_ = m.isLocalPlayer;
  spawned_[m.netId] = Ref<NetworkIdentity>(id);
  // Activated after the state and netId_ are in place, so that code running on activation already
  // sees them. StartClientSide comes last, on an active and registered object.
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
  // The first behaviour that knows the code gets the call. After a finished call the method
  // returns at once and touches neither the object nor the list again, since the call may have
  // changed both.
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
  // The behaviour number comes from the message and is used as an index: an object with 2
  // behaviours accepts 0 and 1.
  if (!id || m.behaviour >= id->behaviours_.size()) {
    error = Str("variables for object ", m.netId, " behaviour ", int(m.behaviour),
                ", which does not exist");
    return false;
  }
  ByteReader r(m.payload);
  // The false marks an update, where HandleSpawn passes true for the full initial state.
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
  // A notice that changes nothing is accepted quietly, so the start and stop hooks run once per
  // change.
  if (id->hasAuthority_ == m.hasAuthority) return true;
  id->hasAuthority_ = m.hasAuthority;
  // Walks a copy made of references, because a hook may destroy a behaviour or alter the object's
  // list; those already gone are skipped.
  std::vector<Ref<NetworkBehaviour>> behaviours(id->behaviours_.begin(), id->behaviours_.end());
  for (auto& b : behaviours)
    if (b) m.hasAuthority ? b->OnStartAuthority() : b->OnStopAuthority();
  return true;
}

void NetworkManager::HandleTransform(const TransformMessage& m) {
  for (const TransformEntry& e : m.entries) {
    // Transforms travel apart from the spawn messages, so one may arrive before its object.
    NetworkIdentity* id = FindObject(e.netId);
    // An object this device has authority over is moved here, so the host's older state for it
    // must not pull it back.
    if (!id || id->hasAuthority_) continue;
    if (NetworkTransform* nt = id->sceneObject().GetComponent<NetworkTransform>())
      nt->AddSnapshot(m.time, e);
  }
}

}  // namespace engine
