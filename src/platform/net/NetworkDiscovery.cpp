/*
 * Announces a short text by IPv4 UDP broadcast, or listens for such announcements. StartAsServer
 * and StartAsClient first close the previous socket, then open a non-blocking one and set the
 * role; OnUpdate then sends when the interval is up or reads what is waiting. A decoded text ends
 * in OnReceivedBroadcast, which subclasses override. socket_ is also the running state, with -1
 * for stopped. EncodeDatagram and DecodeDatagram must change together, since they define the same
 * layout.
 */
#include "platform/net/NetworkDiscovery.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/ByteStream.h"

namespace engine {

namespace {
constexpr std::size_t kHeaderBytes = 12;
// After the 12 header bytes this leaves 1012, which is room for 506 code units of text.
constexpr std::size_t kMaxDatagram = 1024;

// Expects a code point up to 0x10FFFF that is not a surrogate, which DecodeDatagram ensures.
// 0x20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// UTF-8 (already checked by whoever made it, or made here) to 16-bit code units.
std::vector<std::uint16_t> ToUtf16(const std::string& text) {
  std::vector<std::uint16_t> out;
  for (std::size_t i = 0; i < text.size();) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would pass
    // for ASCII below.
    auto c = static_cast<unsigned char>(text[i]);
    std::uint32_t cp;
    std::size_t n;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      n = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      n = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      n = 4;
    } else {
      // A byte that cannot start a sequence becomes the replacement character, and reading goes on
      // at the next byte.
      cp = 0xFFFD;
      n = 1;
    }
    if (n > 1) {
      // The text ends inside this sequence. Replacing just the lead byte keeps the loop below from
      // reading past the end.
      if (i + n > text.size()) {
        cp = 0xFFFD;
        n = 1;
      } else
        for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
    }
    i += n;
    if (cp >= 0x10000) {
      // Splits the 20 bits left after the subtraction into two halves: 0x1F600 becomes 0xF600,
      // which gives 0xD83D and 0xDE00.
      cp -= 0x10000;
      out.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<std::uint16_t>(cp));
    }
  }
  return out;
}
}  // namespace

namespace {
int gInstances = 0;
}  // namespace

NetworkDiscovery::NetworkDiscovery() { ++gInstances; }

NetworkDiscovery::~NetworkDiscovery() {
  CloseSocket();
  --gInstances;
}

int NetworkDiscovery::Instances() { return gInstances; }

void NetworkDiscovery::OnDestroy() { CloseSocket(); }

// May be called repeatedly: the reset to -1 keeps OnDestroy followed by the destructor from
// closing a descriptor number twice.
void NetworkDiscovery::CloseSocket() {
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
}

bool NetworkDiscovery::Initialize() {
  // Both start functions rely on this range, as they or Announce cast the port to 16 bits.
  if (broadcastPort <= 0 || broadcastPort > 65535) {
    Log::Error(Str("discovery: ", broadcastPort, " is not a port"));
    return false;
  }
  return true;
}

bool NetworkDiscovery::StartAsClient() {
  // Starting again is a restart. If a later step fails, the component is left stopped, not in its
  // former mode.
  StopBroadcast();
  if (!Initialize()) return false;
  int s = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return false;
  int on = 1;
  // Several listeners on one machine (or one port) all hear each broadcast.
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  ::fcntl(s, F_SETFL, O_NONBLOCK);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  addr.sin_port = htons(static_cast<std::uint16_t>(broadcastPort));
  if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    Log::Error(Str("discovery: cannot listen on port ", broadcastPort, ": ", std::strerror(errno)));
    ::close(s);
    return false;
  }
  // The member takes the descriptor once bind has succeeded, so running() stays false after a
  // failure.
  socket_ = s;
  isServer_ = false;
  return true;
}

bool NetworkDiscovery::StartAsServer() {
  StopBroadcast();
  if (!Initialize()) return false;
  // Checked before the socket is opened, so an unusable address makes the start fail instead of
  // leaving a component that runs without announcing.
  in_addr target{};
  if (::inet_pton(AF_INET, broadcastAddress.c_str(), &target) != 1) {
    Log::Error(Str("discovery: \"", broadcastAddress, "\" is not an IPv4 broadcast address"));
    return false;
  }
  int s = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return false;
  // The system refuses to send to a broadcast address from a socket without this option.
  int on = 1;
  ::setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on));
  ::fcntl(s, F_SETFL, O_NONBLOCK);
  socket_ = s;
  isServer_ = true;
  nextBroadcast_ = 0.0;
  // The first announcement goes out at once and sets the time of the next.
  Announce();
  return true;
}

void NetworkDiscovery::StopBroadcast() { CloseSocket(); }

void NetworkDiscovery::OnUpdate() {
  if (socket_ < 0) return;
  if (isServer_) {
    if (Time::realtime >= nextBroadcast_) Announce();
  } else {
    Receive();
  }
}

void NetworkDiscovery::Announce() {
  // Set before the steps that can fail, so a failed send also waits a full interval. An interval
  // of 1000 gives 1.0 second; zero or less counts as 1 millisecond.
  nextBroadcast_ = Time::realtime + std::max(1, broadcastInterval) / 1000.0;
  in_addr target{};
  // The address is a public field and may have changed since the start. One that does not parse
  // skips this round, and the socket stays open.
  if (::inet_pton(AF_INET, broadcastAddress.c_str(), &target) != 1) return;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr = target;
  addr.sin_port = htons(static_cast<std::uint16_t>(broadcastPort));
  auto datagram = EncodeDatagram(broadcastData);
  if (::sendto(socket_, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&addr),
               sizeof(addr)) < 0)
    Log::Debug(
        Str("discovery: broadcast to ", broadcastAddress, " failed: ", std::strerror(errno)));
}

void NetworkDiscovery::Receive() {
  // The spare byte reveals oversized datagrams: recvfrom cuts them to the buffer, so a longer one
  // reports 1025 and is dropped below instead of passing as a full 1024.
  std::uint8_t buffer[kMaxDatagram + 1];
  // The socket is tested again on each turn because OnReceivedBroadcast may call StopBroadcast.
  for (int i = 0; i < maxReceivesPerFrame && socket_ >= 0; ++i) {
    sockaddr_in from{};
    socklen_t fromLength = sizeof(from);
    ssize_t n = ::recvfrom(socket_, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from),
                           &fromLength);
    if (n < 0) return;  // nothing more this frame
    char address[INET_ADDRSTRLEN] = {0};
    ::inet_ntop(AF_INET, &from.sin_addr, address, sizeof(address));
    if (static_cast<std::size_t>(n) > kMaxDatagram) {
      Log::Debug(Str("discovery: an oversized datagram from ", address, " dropped"));
      continue;
    }
    auto text = DecodeDatagram(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)));
    if (!text) {
      Log::Debug(Str("discovery: a datagram from ", address, " that is not ours dropped"));
      continue;
    }
    OnReceivedBroadcast(address, *text);
  }
}

void NetworkDiscovery::OnReceivedBroadcast(const std::string&, const std::string&) {}

std::vector<std::uint8_t> NetworkDiscovery::EncodeDatagram(const std::string& text) const {
  ByteWriter w;
  // The casts keep the bit pattern, so negative settings also match when DecodeDatagram casts its
  // own the same way.
  w.U32(static_cast<std::uint32_t>(broadcastKey));
  w.U32(static_cast<std::uint32_t>(broadcastVersion));
  w.U32(static_cast<std::uint32_t>(broadcastSubVersion));
  for (std::uint16_t unit : ToUtf16(text)) {
    if (w.Size() + 2 > kMaxDatagram) break;
    w.U16(unit);
  }
  return w.Take();
}

std::optional<std::string> NetworkDiscovery::DecodeDatagram(
    std::span<const std::uint8_t> bytes) const {
  // The header is 12 bytes, so an even total leaves whole 16-bit units for the loop below.
  if (bytes.size() < kHeaderBytes || bytes.size() > kMaxDatagram || bytes.size() % 2 != 0)
    return std::nullopt;
  ByteReader r(bytes);
  if (r.U32() != static_cast<std::uint32_t>(broadcastKey) ||
      r.U32() != static_cast<std::uint32_t>(broadcastVersion) ||
      r.U32() != static_cast<std::uint32_t>(broadcastSubVersion))
    return std::nullopt;
  std::string text;
  while (!r.AtEnd()) {
    // Needs no check: the reader is not at its end and an even number of bytes remains. The second
    // half of a pair may be missing, so that read is checked.
    std::uint32_t unit = *r.U16();
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      auto low = r.U16();
      if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;  // a broken pair
      // Reverses the split in ToUtf16: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      unit = 0x10000 + ((unit - 0xD800) << 10) + (*low - 0xDC00);
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      // A low half with no high half before it has no code point, so the whole datagram is
      // refused.
      return std::nullopt;
    }
    AppendUtf8(text, unit);
  }
  return text;
}

}  // namespace engine
