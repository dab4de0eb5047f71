#pragma once
#include <cstdint>

#include "platform/core/Component.h"

namespace engine {

/// The base of components that a networked match synchronises. Without a network session it is
/// an ordinary component: nothing is sent, and the synchronised setters just store their value
/// and note which variables changed.
class NetworkBehaviour : public Component {
 public:
  /// No session: this device is neither server nor client, and owns nothing remote.
  virtual bool isServer() const { return false; }
  virtual bool isClient() const { return false; }
  virtual bool isLocalPlayer() const { return false; }
  virtual bool hasAuthority() const { return false; }
  std::uint32_t netId() const { return netId_; }

  /// The synchronised variables changed since the last send, one bit per variable.
  std::uint32_t syncVarDirtyBits() const { return dirtyBits_; }
  void SetDirtyBit(std::uint32_t bits) { dirtyBits_ |= bits; }
  void ClearAllDirtyBits() { dirtyBits_ = 0; }

 protected:
  /// The one way a synchronised field is written: store, then mark it for sending.
  template <class T>
  void SetSyncVar(const T& value, T& field, std::uint32_t dirtyBit) {
    field = value;
    SetDirtyBit(dirtyBit);
  }

 private:
  std::uint32_t netId_ = 0;
  std::uint32_t dirtyBits_ = 0;
};

}  // namespace engine
