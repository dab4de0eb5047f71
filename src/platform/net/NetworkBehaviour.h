#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/net/ByteStream.h"
#include "platform/net/NetCodec.h"
#include "platform/net/NetworkHash.h"
#include "platform/net/NetworkMessages.h"

namespace engine {

class NetworkIdentity;

/// The base of components that a networked match synchronises. Without a network session it is
/// an ordinary component: nothing is sent, and the synchronised setters just store their value
/// and note which variables changed.
///
/// In a session its commands (owner's device to the host) and remote calls (host to every
/// device) are registered by name; the name's code travels with the arguments. Its
/// synchronised variables are registered in declaration order with their dirty bit; the
/// initial state carries all of them, later updates a word of dirty bits and the changed ones.
class NetworkBehaviour : public Component {
 public:
  virtual bool isServer() const;
  virtual bool isClient() const;
  virtual bool isLocalPlayer() const;
  virtual bool hasAuthority() const;
  std::uint32_t netId() const;
  NetworkIdentity* identity() const;

  /// The synchronised variables changed since the last send, one bit per variable.
  std::uint32_t syncVarDirtyBits() const { return dirtyBits_; }
  void SetDirtyBit(std::uint32_t bits);
  void ClearAllDirtyBits() { dirtyBits_ = 0; }

  // ---- Notifications of the networking layer ----
  virtual void OnStartServer() {}
  /// The object exists on this device's client side (the host's own client included).
  virtual void OnStartClient() {}
  /// The object is this device's player.
  virtual void OnStartLocalPlayer() {}
  virtual void OnStartAuthority() {}
  virtual void OnStopAuthority() {}

  /// The registered variables: all of them for the initial state, otherwise the dirty bits
  /// and the changed ones. Behaviours with their own layout override both.
  virtual void OnSerialize(ByteWriter& w, bool initialState) const;
  /// False on malformed input (the caller ends the connection). Each value is stored; for
  /// updates (not the initial state) its change hook then runs with it.
  virtual bool OnDeserialize(ByteReader& r, bool initialState);

  // ---- Used by the network manager ----
  enum class CallResult { Done, UnknownCode, BadArguments };
  CallResult Invoke(MessageKind kind, std::uint32_t code, ByteReader& args);
  const std::string* CallName(MessageKind kind, std::uint32_t code) const;
  bool HasCall(MessageKind kind, std::uint32_t code) const { return CallName(kind, code); }

 protected:
  template <class T, class... A>
  void RegisterCommand(std::string_view name, void (T::*fn)(A...)) {
    RegisterCall<T, A...>(MessageKind::Command, name, fn);
  }
  template <class T, class... A>
  void RegisterRpc(std::string_view name, void (T::*fn)(A...)) {
    RegisterCall<T, A...>(MessageKind::Rpc, name, fn);
  }
  /// From the owning device to the host; on the host for its own objects it runs at once.
  template <class... A>
  void SendCommand(std::string_view name, const A&... args) {
    SendCall(MessageKind::Command, name, Encode(args...));
  }
  /// From the host to every device, the host's own client included (delivered next frame).
  template <class... A>
  void SendRpc(std::string_view name, const A&... args) {
    SendCall(MessageKind::Rpc, name, Encode(args...));
  }

  /// Declares the next synchronised variable (call in declaration order, once per instance).
  template <class T>
  void RegisterSyncVar(T& field, std::uint32_t dirtyBit, std::function<void(const T&)> hook = {}) {
    SyncVar v;
    v.bit = dirtyBit;
    v.field = &field;
    v.write = [&field](ByteWriter& w) { NetCodec<T>::Write(w, field); };
    v.read = [this, &field, hook, dirtyBit](ByteReader& r, bool runHook) {
      auto value = NetCodec<T>::Read(r);
      if (!value) return false;
      field = *value;
      if (runHook && hook) RunHookGuarded(dirtyBit, [&] { hook(*value); });
      return true;
    };
    if (hook) v.hook = [hook](const void* value) { hook(*static_cast<const T*>(value)); };
    syncVars_.push_back(std::move(v));
  }

  /// The one way a synchronised field is written: a new value is stored and marked for
  /// sending; on the host while its own client runs, the variable's change hook then runs
  /// with it (and not again from inside itself), as it will on the other devices.
  template <class T>
  void SetSyncVar(const T& value, T& field, std::uint32_t dirtyBit) {
    if (field == value) return;
    T copy = value;
    field = value;
    SetDirtyBit(dirtyBit);
    if (const SyncVar* v = FindSyncVar(&field); v && v->hook && HostHookDue())
      RunHookGuarded(dirtyBit, [&] { v->hook(&copy); });
  }

 private:
  struct Call {
    MessageKind kind;
    std::uint32_t code;
    std::string name;
    std::function<bool(NetworkBehaviour&, ByteReader&)> invoke;
  };
  struct SyncVar {
    std::uint32_t bit = 0;
    const void* field = nullptr;
    std::function<void(ByteWriter&)> write;
    std::function<bool(ByteReader&, bool)> read;
    std::function<void(const void*)> hook;
  };

  template <class T, class... A>
  void RegisterCall(MessageKind kind, std::string_view name, void (T::*fn)(A...)) {
    auto invoke = [fn](NetworkBehaviour& self, ByteReader& r) {
      std::tuple<std::optional<std::decay_t<A>>...> args{NetCodec<std::decay_t<A>>::Read(r)...};
      bool ok = std::apply([](const auto&... a) { return (a.has_value() && ...); }, args);
      if (!ok || !r.AtEnd()) return false;
      std::apply([&](auto&... a) { (static_cast<T&>(self).*fn)(std::move(*a)...); }, args);
      return true;
    };
    AddCall({kind, NetworkHash(name), std::string(name), std::move(invoke)});
  }
  template <class... A>
  static std::vector<std::uint8_t> Encode(const A&... args) {
    ByteWriter w;
    (NetCodec<std::decay_t<A>>::Write(w, args), ...);
    return w.Take();
  }

  void AddCall(Call call);
  void SendCall(MessageKind kind, std::string_view name, std::vector<std::uint8_t> args);
  const SyncVar* FindSyncVar(const void* field) const;
  bool HostHookDue() const;
  template <class F>
  void RunHookGuarded(std::uint32_t bit, F&& f) {
    if (hookGuard_ & bit) return;
    hookGuard_ |= bit;
    f();
    hookGuard_ &= ~bit;
  }

  mutable Ref<NetworkIdentity> identity_;
  std::vector<Call> calls_;
  std::vector<SyncVar> syncVars_;
  std::uint32_t dirtyBits_ = 0;
  std::uint32_t hookGuard_ = 0;
};

}  // namespace engine
