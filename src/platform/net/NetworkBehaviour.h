#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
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
class NetworkBehaviour;

/// A value that braces convert: no narrowing, so no change of value on the way.
template <class To, class From>
concept LosslessTo = requires(const From& from) { To{from}; };

/// What the compiler knows of a command or remote call from its member pointer: its name, and
/// the arguments it takes.
template <auto Member, class Fn = decltype(Member)>
struct NetworkCall {
  static_assert(sizeof(Fn) == 0, "a command or remote call is a member function returning void");
};
template <auto Member, class T, class... A>
struct NetworkCall<Member, void (T::*)(A...)> {
  static_assert(std::is_base_of_v<NetworkBehaviour, T>,
                "a command or remote call is a member of a networked component");
  static constexpr std::string_view kName = MemberCallName<Member>();
  static constexpr std::string_view CommandName() {
    static_assert(kName.starts_with("Cmd"), "a command's name starts with Cmd");
    return kName;
  }
  static constexpr std::string_view RpcName() {
    static_assert(kName.starts_with("Rpc"), "a remote call's name starts with Rpc");
    return kName;
  }
  // One argument per parameter, each convertible to it without a change of value (no int
  // to unsigned, no double to float): it goes as the parameter's type, the one the receiver
  // reads.
  template <class... Given>
  static constexpr bool Accepts() {
    if constexpr (sizeof...(Given) != sizeof...(A)) {
      return false;
    } else {
      return (LosslessTo<std::decay_t<A>, Given> && ...);
    }
  }
  template <class... Given>
  static std::vector<std::uint8_t> Encode(const Given&... given) {
    static_assert(Accepts<Given...>(),
                  "the arguments do not match the member's parameters (in number, or one "
                  "would change its value as the parameter's type)");
    ByteWriter w;
    (NetCodec<std::decay_t<A>>::Write(w, static_cast<const std::decay_t<A>&>(given)), ...);
    return w.Take();
  }
};

/// The base of components that a networked match synchronises. Without a network session it is
/// an ordinary component: nothing is sent, and the synchronised setters just store their value
/// and note which variables changed.
///
/// In a session its commands (owner's device to the host) and remote calls (host to every
/// device) are registered and sent by member pointer, `SendRpc<&Ball_Net::RpcSleep>()`: the
/// compiler checks the arguments against the member's parameters and that the member is a
/// command ("Cmd...") or a remote call ("Rpc..."), and the code of the member's own name
/// travels with the arguments (so renaming one is a change of what goes on the wire). Its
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
  template <auto Member>
  void RegisterCommand() {
    RegisterCall(MessageKind::Command, NetworkCall<Member>::CommandName(), Member);
  }
  template <auto Member>
  void RegisterRpc() {
    RegisterCall(MessageKind::Rpc, NetworkCall<Member>::RpcName(), Member);
  }
  /// From the owning device to the host; on the host for its own objects it runs at once.
  template <auto Member, class... Given>
  void SendCommand(const Given&... args) {
    SendCall(MessageKind::Command, NetworkCall<Member>::CommandName(), NetworkCall<Member>::Encode(args...));
  }
  /// From the host to every device, the host's own client included (delivered next frame).
  template <auto Member, class... Given>
  void SendRpc(const Given&... args) {
    SendCall(MessageKind::Rpc, NetworkCall<Member>::RpcName(), NetworkCall<Member>::Encode(args...));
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
