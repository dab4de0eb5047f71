#pragma once
#include <deque>
#include <memory>

#include "platform/net/MatchMakerClient.h"
#include "platform/net/Transport.h"

namespace engine {

/// The transport of a match found through baize-relay: its one connection is the other seat of
/// the match, reached through the relay, so neither device needs an open port. The network
/// manager uses it exactly like direct ENet (`NetworkManager::SetTransport`).
///
/// The match maker must already hold a seat: after a successful create, `StartServer` serves
/// (the client's arrival and departure become Connected and Disconnected, a new connection
/// number each time); after a successful join, `StartClient` connects (the address and port are
/// not used: the relay holds the route). Ending a connection or stopping gives up the seat,
/// which for the host ends the match at the relay.
class RelayTransport final : public Transport {
 public:
  explicit RelayTransport(std::shared_ptr<MatchMakerClient> matchMaker);
  ~RelayTransport() override;

  bool StartServer(std::uint16_t port, int maxConnections) override;
  bool StartClient(const std::string& address, std::uint16_t port) override;
  void Stop() override;
  bool active() const override;
  void Send(int connection, NetChannel channel, std::span<const std::uint8_t> bytes) override;
  void Disconnect(int connection) override;
  void Poll(std::vector<TransportEvent>& out, std::size_t maxEvents, int waitMs = 0) override;
  void Flush() override {}
  std::string Address(int connection) const override;
  /// The round trip to the relay (the other seat's half is not seen from here).
  std::uint32_t RoundTripMs(int connection) const override;

 private:
  bool Seated(bool asHost) const;
  void Open();
  void Close(bool serviceLost = false);

  std::shared_ptr<MatchMakerClient> matchMaker_;
  std::deque<TransportEvent> events_;
  bool started_ = false;
  bool serving_ = false;
  int current_ = 0;  // the other seat's connection number, 0 while the seat is empty
  int nextConnection_ = 1;
};

}  // namespace engine
