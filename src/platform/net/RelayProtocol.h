#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// What the match-making client and baize-relay say to each other. Game traffic rides the
/// first two channels and is forwarded verbatim to the other seat of the match; the third
/// channel carries these control messages, one per packet: a type byte (a request's place in
/// `Request` plus 1, an answer's place in `Answer` plus 0x81), then the message's fields as its
/// `Fields` list names them, in the game's own codec (`NetCodec`: integers packed, strings
/// length-prefixed within the cap named beside them).
namespace relay {

inline constexpr std::uint8_t kGameChannel = 0;     // reliable, ordered
inline constexpr std::uint8_t kSyncChannel = 1;     // unreliable, sequenced
inline constexpr std::uint8_t kControlChannel = 2;  // match-making and seat notices
inline constexpr std::size_t kChannelCount = 3;

/// Sent as the data of the ENet connection request; the relay serves this version only. A
/// connection naming another (0: none) is closed at once with the relay's own version as the
/// data of the disconnection, so the device can say why. 2: a create may be answered "held
/// elsewhere" like a join (the relay places each match on one of its threads, each on a port of
/// its own), and the device asks there again. 3: every field in the game's codec (signed
/// integers packed, where 2 sent them as four bytes).
inline constexpr std::uint32_t kProtocolVersion = 3;

// Caps on what a peer may send; a message over any of them does not decode.
inline constexpr std::size_t kMaxNameBytes = 64;
inline constexpr std::size_t kMaxPasswordBytes = 64;
inline constexpr std::size_t kMaxAddressBytes = 64;
inline constexpr std::size_t kMaxInfoBytes = 128;
inline constexpr std::uint32_t kMaxPageSize = 50;
inline constexpr std::size_t kMaxControlBytes = 8192;

using MatchId = std::uint64_t;

/// What a device tells of itself when it asks for a seat: the last fields of a create and a join.
template <class Io, class SeatRequest>
void SeatRequestFields(Io& io, SeatRequest& m) {
  io(m.password, kMaxPasswordBytes);
  io(m.publicAddress, kMaxAddressBytes);
  io(m.privateAddress, kMaxAddressBytes);
  io(m.skill);
  io(m.domain);
}

/// One open match as a list answer shows it.
struct MatchSummary {
  MatchId id = 0;
  std::string name;
  std::uint32_t maxSize = 2;
  std::uint32_t currentSize = 1;
  bool isPrivate = false;
  std::int32_t skill = 0;
  std::int32_t domain = 0;
  template <class Io, class Self>
  static void Fields(Io& io, Self& m) {
    io(m.id);
    io(m.name, kMaxNameBytes);
    io(m.maxSize);
    io(m.currentSize);
    io(m.isPrivate);
    io(m.skill);
    io(m.domain);
  }
  bool operator==(const MatchSummary&) const = default;
};

struct ListMatchesRequest {
  std::uint32_t requestId = 0;
  std::uint32_t page = 0;
  std::uint32_t pageSize = 10;
  std::string nameFilter;
  bool filterOutPrivate = false;
  std::int32_t skill = 0;
  std::int32_t domain = 0;
  template <class Io, class Self>
  static void Fields(Io& io, Self& m) {
    io(m.requestId);
    io(m.page);
    io(m.pageSize);
    io(m.nameFilter, kMaxNameBytes);
    io(m.filterOutPrivate);
    io(m.skill);
    io(m.domain);
  }
  bool operator==(const ListMatchesRequest&) const = default;
};

struct CreateMatchRequest {
  std::uint32_t requestId = 0;
  std::string name;
  std::uint32_t size = 2;
  bool advertise = true;
  std::string password;
  std::string publicAddress;
  std::string privateAddress;
  std::int32_t skill = 0;
  std::int32_t domain = 0;
  template <class Io, class Self>
  static void Fields(Io& io, Self& m) {
    io(m.requestId);
    io(m.name, kMaxNameBytes);
    io(m.size);
    io(m.advertise);
    SeatRequestFields(io, m);
  }
  bool operator==(const CreateMatchRequest&) const = default;
};

struct JoinMatchRequest {
  std::uint32_t requestId = 0;
  MatchId id = 0;
  std::string password;
  std::string publicAddress;
  std::string privateAddress;
  std::int32_t skill = 0;
  std::int32_t domain = 0;
  template <class Io, class Self>
  static void Fields(Io& io, Self& m) {
    io(m.requestId);
    io(m.id);
    SeatRequestFields(io, m);
  }
  bool operator==(const JoinMatchRequest&) const = default;
};

/// Gives up the seat held without leaving the relay: a host's match ends, a client's seat is
/// freed. The connection may then create or join again (within the relay's limits).
struct LeaveMatchRequest {
  template <class Io, class Self>
  static void Fields(Io&, Self&) {}
  bool operator==(const LeaveMatchRequest&) const = default;
};

using Request =
    std::variant<ListMatchesRequest, CreateMatchRequest, JoinMatchRequest, LeaveMatchRequest>;

/// The number its answer will carry (0 for a request that gets none).
std::uint32_t RequestIdOf(const Request& request);

struct MatchListAnswer {
  std::uint32_t requestId = 0;
  bool success = false;
  std::string extendedInfo;
  std::vector<MatchSummary> matches;
  template <class Io, class Self>
  static void Fields(Io& io, Self& m) {
    io(m.requestId);
    io(m.success);
    io(m.extendedInfo, kMaxInfoBytes);
    io(m.matches, kMaxPageSize);
  }
  bool operator==(const MatchListAnswer&) const = default;
};

/// The answer to a create or a join. `relayAddress` ("host:port") is the relay that holds the
/// match; when `heldHere` is false the seat was not taken and the client must connect to that
/// relay and ask again (several relays share one directory).
struct MatchAnswer {
  enum class Kind : std::uint8_t { Created, Joined };
  Kind kind = Kind::Created;
  std::uint32_t requestId = 0;
  bool success = false;
  std::string extendedInfo;
  MatchId id = 0;
  std::string relayAddress;
  bool heldHere = true;
  template <class Io, class Self>
  static void Fields(Io& io, Self& m) {
    io(m.kind, Kind::Joined);
    io(m.requestId);
    io(m.success);
    io(m.extendedInfo, kMaxInfoBytes);
    io(m.id);
    io(m.relayAddress, kMaxAddressBytes);
    io(m.heldHere);
  }
  bool operator==(const MatchAnswer&) const = default;
};

/// Told to a seated peer when the other seat of its match is taken or freed.
struct SeatNotice {
  bool otherSeatJoined = false;
  template <class Io, class Self>
  static void Fields(Io& io, Self& m) {
    io(m.otherSeatJoined);
  }
  bool operator==(const SeatNotice&) const = default;
};

using Answer = std::variant<MatchListAnswer, MatchAnswer, SeatNotice>;

std::vector<std::uint8_t> Encode(const Request& request);
std::vector<std::uint8_t> Encode(const Answer& answer);

/// Reads one whole control message from bytes nobody vouches for: an unknown type, a field over
/// its cap, malformed UTF-8 or bytes left over give nothing.
std::optional<Request> DecodeRequest(std::span<const std::uint8_t> bytes);
std::optional<Answer> DecodeAnswer(std::span<const std::uint8_t> bytes);

/// "host:port" split into its parts; nothing for a missing or out-of-range port.
struct HostPort {
  std::string host;
  std::uint16_t port = 0;
};
std::optional<HostPort> ParseHostPort(const std::string& text);

/// Match ids travel as 16 lower-case hex digits wherever they are text (logs, directory keys).
std::string MatchIdText(MatchId id);

}  // namespace relay
}  // namespace engine
