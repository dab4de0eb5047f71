#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// The channels of every connection. A relayed match forwards the first two verbatim between
/// the seats; the third carries the relay's own requests, answers and notices.
enum class NetChannel : std::uint8_t { Reliable = 0, Unreliable = 1, RelayControl = 2 };
inline constexpr std::size_t kNetChannelCount = 3;

struct TransportEvent {
  enum class Type { Connected, Disconnected, Data };
  Type type = Type::Data;
  int connection = 0;
  NetChannel channel = NetChannel::Reliable;
  std::vector<std::uint8_t> data;
  /// Disconnected only: the way to the other device (the relay) was lost, not the other device.
  bool serviceLost = false;
};

/// What the network manager needs of a way to reach the other devices: a server with numbered
/// connections, or a client with one connection to its host. Direct ENet is one; a relayed
/// connection, where host and client are both clients of the relay, is another, and the game
/// above does not tell them apart.
class Transport {
 public:
  virtual ~Transport() = default;

  /// Answers false (and logs why) when the port cannot be served.
  virtual bool StartServer(std::uint16_t port, int maxConnections) = 0;
  /// Starts connecting; Connected or Disconnected follows from Poll.
  virtual bool StartClient(const std::string& address, std::uint16_t port) = 0;
  /// Ends every connection at once, without events.
  virtual void Stop() = 0;
  virtual bool active() const = 0;

  /// Queues a message; it leaves with the next Flush (or Poll).
  virtual void Send(int connection, NetChannel channel, std::span<const std::uint8_t> bytes) = 0;
  /// Ends one connection; its Disconnected event follows from Poll.
  virtual void Disconnect(int connection) = 0;
  /// Appends what happened since the last call, at most `maxEvents` events. Never blocks
  /// longer than `waitMs`.
  virtual void Poll(std::vector<TransportEvent>& out, std::size_t maxEvents, int waitMs = 0) = 0;
  virtual void Flush() = 0;
  /// The peer's address as text ("" for an unknown connection).
  virtual std::string Address(int connection) const = 0;
  /// Round-trip time of a connection in milliseconds, as the transport measures it.
  virtual std::uint32_t RoundTripMs(int connection) const = 0;
};

}  // namespace engine
