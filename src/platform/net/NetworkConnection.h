#pragma once
#include <string>

namespace engine {

/// One device's connection as the host sees it (the host's own client is the local
/// connection, whose messages take no socket), or the client's connection to its host.
class NetworkConnection {
 public:
  static constexpr int kLocal = 0;  ///< the host's own client
  static constexpr int kNone = -1;  ///< no connection (objects nobody else owns)

  NetworkConnection(int id, std::string address) : connectionId(id), address(std::move(address)) {}

  const int connectionId;
  const std::string address;
  bool isLocal() const { return connectionId == kLocal; }
  /// Set when the layer ends the connection itself (bad input, stop): nothing more that it
  /// sends is read.
  bool closing = false;
  /// Set when the connection ended because the way to the other device (the relay of an online
  /// match) was lost: the other device did not leave, as far as anyone can tell.
  bool serviceLost = false;
};

}  // namespace engine
