#pragma once
// Ports for the games, servers and listeners the tests start themselves.
//
// Linux hands out the source ports of outgoing sockets from its ephemeral range
// (/proc/sys/net/ipv4/ip_local_port_range, 32768-60999 by default), so a test port in there can
// be taken by any socket of any process at the moment the test binds it. Test ports come from
// below that range instead. Test programs run side by side (ctest -j), so each process starts at
// a place of its own, mixed from its pid and a random draw, and hands out only ports that it
// could bind a moment ago.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <random>

namespace testsupport {

/// The test ports: [kTestPortFirst, kTestPortLast], all below the kernel's ephemeral range.
constexpr int kTestPortFirst = 10000;
constexpr int kTestPortLast = 32000;

/// What a test will bind on its ports.
enum class PortUse { Udp, Tcp, UdpAndTcp };

/// True when a socket of `socketType` (SOCK_DGRAM or SOCK_STREAM) can bind `port` on every
/// address. Without SO_REUSEADDR the bind also fails where another socket shares the port with
/// that option, as the LAN listeners do, so such a port counts as taken.
inline bool PortIsFree(int port, int socketType) {
  const int fd = ::socket(AF_INET, socketType, 0);
  if (fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return free;
}

inline bool PortIsFree(int port, PortUse use) {
  return (use == PortUse::Tcp || PortIsFree(port, SOCK_DGRAM)) &&
         (use == PortUse::Udp || PortIsFree(port, SOCK_STREAM));
}

/// The first of `count` consecutive test ports that were all free for `use` when asked (a game
/// port and its broadcast port beside it, say). Successive calls in one process never hand out
/// the same port twice until the whole range has gone round. Returns 0 only when no such run of
/// ports was free anywhere in the range.
inline std::uint16_t TestPort(PortUse use = PortUse::Udp, int count = 1) {
  constexpr unsigned kSpan = kTestPortLast - kTestPortFirst + 1;
  static std::atomic<unsigned> next{[] {
    std::random_device rd;
    return (rd() ^ (static_cast<unsigned>(::getpid()) * 2654435761u)) % kSpan;
  }()};
  const unsigned step = static_cast<unsigned>(count < 1 ? 1 : count);
  for (unsigned tried = 0; tried < kSpan; tried += step) {
    const unsigned offset = next.fetch_add(step) % kSpan;
    if (offset + step > kSpan) continue;  // the run would leave the range
    const int first = kTestPortFirst + static_cast<int>(offset);
    bool free = true;
    for (int p = first; free && p < first + count; ++p) free = PortIsFree(p, use);
    if (free) return static_cast<std::uint16_t>(first);
  }
  return 0;
}

/// A test port of `socketType` (SOCK_DGRAM or SOCK_STREAM).
inline std::uint16_t TestPort(int socketType) {
  return TestPort(socketType == SOCK_STREAM ? PortUse::Tcp : PortUse::Udp);
}

/// A port where nothing listens for the web.
inline std::uint16_t ClosedPort() { return TestPort(PortUse::Tcp); }

}  // namespace testsupport
