#pragma once
// Forged ENet connection requests, as a flood of them reaches a listening host: each datagram a
// well-formed request with a connection id of its own, sent from loopback addresses other than
// the real device's (127.0.0.1) and never answered. Bounded: it runs on its own thread until
// stopped, at most `seconds`.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class ConnectFlood {
 public:
  struct Settings {
    std::uint16_t port = 0;            // the host's port on 127.0.0.1
    std::vector<std::string> sources;  // addresses the requests come from
    double perSecondPerSource = 10000;
    int portsPerSource = 4;  // source ports each address sends from
    double seconds = 10;     // the flood stops by itself after this long
  };

  /// `count` loopback addresses from 127.0.0.2 up (127.0.0.1 is the real device's).
  static std::vector<std::string> Sources(int count, int firstHost = 2) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back("127.0.0." + std::to_string(firstHost + i));
    return out;
  }

  explicit ConnectFlood(Settings s) : settings_(std::move(s)) {
    for (const std::string& source : settings_.sources)
      for (int k = 0; k < settings_.portsPerSource; ++k) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, source.c_str(), &local.sin_addr);
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0)
          sockets_.push_back(fd);
        else if (fd >= 0)
          ::close(fd);
      }
    thread_ = std::thread([this] { Run(); });
  }
  ~ConnectFlood() {
    Stop();
    for (int fd : sockets_) ::close(fd);
  }
  ConnectFlood(const ConnectFlood&) = delete;
  ConnectFlood& operator=(const ConnectFlood&) = delete;

  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  /// Requests sent so far.
  std::uint64_t sent() const { return sent_; }
  /// Sockets that could be bound (one per source address and port).
  std::size_t sockets() const { return sockets_.size(); }

  /// One connection request as ENet's own client sends it.
  static std::vector<std::uint8_t> Request(std::uint32_t connectId, std::uint16_t sentTime) {
    struct {
      ENetProtocolHeader header;
      ENetProtocolConnect connect;
    } __attribute__((packed)) d{};
    d.header.peerID = ENET_HOST_TO_NET_16(static_cast<std::uint16_t>(
        int{ENET_PROTOCOL_MAXIMUM_PEER_ID} | int{ENET_PROTOCOL_HEADER_FLAG_SENT_TIME}));
    d.header.sentTime = ENET_HOST_TO_NET_16(sentTime);
    d.connect.header.command = static_cast<std::uint8_t>(
        int{ENET_PROTOCOL_COMMAND_CONNECT} | int{ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE});
    d.connect.header.channelID = 0xFF;
    d.connect.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(1);
    d.connect.outgoingPeerID = ENET_HOST_TO_NET_16(0);
    d.connect.incomingSessionID = 0xFF;
    d.connect.outgoingSessionID = 0xFF;
    d.connect.mtu = ENET_HOST_TO_NET_32(1392);
    d.connect.windowSize = ENET_HOST_TO_NET_32(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
    d.connect.channelCount = ENET_HOST_TO_NET_32(3);
    d.connect.packetThrottleInterval = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_INTERVAL);
    d.connect.packetThrottleAcceleration =
        ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
    d.connect.packetThrottleDeceleration =
        ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_DECELERATION);
    d.connect.connectID = connectId;
    std::vector<std::uint8_t> bytes(sizeof d);
    std::memcpy(bytes.data(), &d, sizeof d);
    return bytes;
  }

 private:
  void Run() {
    using Clock = std::chrono::steady_clock;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(settings_.port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::mt19937 rng(std::random_device{}());
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(settings_.seconds));
    const std::size_t perSource = static_cast<std::size_t>(std::max(1, settings_.portsPerSource));
    const std::size_t sources = sockets_.size() / perSource;
    std::uint64_t due = 0;  // requests each address should have sent by now
    std::uint64_t done = 0;
    while (!stop_ && Clock::now() < end && sources > 0) {
      const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
      due = static_cast<std::uint64_t>(elapsed * settings_.perSecondPerSource);
      for (; done < due; ++done)
        for (std::size_t s = 0; s < sources; ++s) {
          const int fd = sockets_[s * perSource + done % perSource];
          auto bytes = Request(static_cast<std::uint32_t>(rng()), static_cast<std::uint16_t>(done));
          if (::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to),
                       sizeof to) > 0)
            ++sent_;
        }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }

  Settings settings_;
  std::vector<int> sockets_;
  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> sent_{0};
  std::thread thread_;
};

}  // namespace testsupport
