#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "platform/net/ConnectionGuard.h"
#include "platform/net/EnetLibrary.h"
#include "platform/net/Transport.h"

struct _ENetHost;
struct _ENetPeer;

namespace engine {

/// Direct UDP connections through ENet: channel 0 reliable and ordered, channel 1 unreliable
/// and sequenced, channel 2 reliable for relay control.
class EnetTransport final : public Transport {
 public:
  struct Settings {
    /// ENet drops larger packets unseen; smaller ones over the game's own message limit reach
    /// the decoder, which ends the connection that sent them.
    std::size_t maxPacketBytes = 256 * 1024;
    /// A peer that acknowledges nothing for this long is gone (a killed process, a cable).
    std::uint32_t timeoutMs = 5000;
    /// What a LAN host admits of connection requests: a handful of devices, so a smaller
    /// budget than a relay's, still above what fifty flooding addresses get past their own
    /// limit.
    ConnectionGuard::Settings guard = LanGuard();
  };
  static ConnectionGuard::Settings LanGuard();

  EnetTransport();
  explicit EnetTransport(Settings settings);
  ~EnetTransport() override;

  bool StartServer(std::uint16_t port, int maxConnections) override;
  bool StartClient(const std::string& address, std::uint16_t port) override;
  void Stop() override;
  bool active() const override { return host_ != nullptr; }
  void Send(int connection, NetChannel channel, std::span<const std::uint8_t> bytes) override;
  void Disconnect(int connection) override;
  void Poll(std::vector<TransportEvent>& out, std::size_t maxEvents, int waitMs = 0) override;
  void Flush() override;
  std::string Address(int connection) const override;
  std::uint32_t RoundTripMs(int connection) const override;

  /// The port the server listens on (useful after asking for port 0).
  std::uint16_t localPort() const;

 private:
  bool CreateHost(const void* address, std::size_t peers);
  void ApplyPeerSettings(_ENetPeer* peer);

  Settings settings_;
  EnetLibrary enet_;  // before the host: ENet outlives it
  _ENetHost* host_ = nullptr;
  ConnectionGuard guard_;
  std::map<int, _ENetPeer*> peers_;
  int nextConnection_ = 1;
};

}  // namespace engine
