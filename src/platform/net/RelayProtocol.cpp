/*
 * Turns the relay's control messages into bytes and back, with small text helpers for host:port
 * and match ids. Encode visits the variant and picks the Write overload for the message held,
 * which puts a type byte first and then the bare fields. Decoding switches on that byte to a Read
 * function, which pulls the fields in the same order through Fields and ends in Finish, which
 * accepts or refuses the whole. Since position alone identifies a field, a Write and its Read must
 * change together.
 */
#include "platform/net/RelayProtocol.h"

#include <charconv>
#include <cstdio>

#include "platform/net/ByteStream.h"

namespace engine::relay {
namespace {

// These values are the wire format, so both ends must agree on them. Requests and answers use
// separate numbers, so an answer handed to DecodeRequest reaches its default case and gives
// nothing.
enum class Type : std::uint8_t {
  ListMatches = 1,
  CreateMatch = 2,
  JoinMatch = 3,
  LeaveMatch = 4,
  MatchList = 0x81,
  Match = 0x82,
  Seat = 0x83,
};

// Signed values travel as their 32-bit pattern: -1 goes out as 0xFFFFFFFF and the cast in ReadInt
// turns it back into -1.
void WriteInt(ByteWriter& w, std::int32_t v) { w.U32(static_cast<std::uint32_t>(v)); }

std::optional<std::int32_t> ReadInt(ByteReader& r) {
  auto v = r.U32();
  if (!v) return std::nullopt;
  return static_cast<std::int32_t>(*v);
}

std::optional<bool> ReadBool(ByteReader& r) {
  auto v = r.U8();
  if (!v || *v > 1) return std::nullopt;
  return *v == 1;
}

// Reads each field in turn into its slot; the first failure leaves the reader failed, so one
// check at the end decides the whole message.
struct Fields {
  ByteReader& r;
  void operator()(std::uint32_t& v) { v = r.VarUInt32().value_or(0); }
  void operator()(std::uint64_t& v) { v = r.VarUInt().value_or(0); }
  void operator()(std::int32_t& v) {
    if (auto x = ReadInt(r)) v = *x;
  }
  void operator()(bool& v) {
    if (auto x = ReadBool(r)) {
      v = *x;
    } else if (!r.Failed()) {
      // ReadBool has already consumed the bad byte without failing the reader, so asking for one
      // byte more than remains forces the failure that Finish looks for.
      r.Bytes(r.Remaining() + 1);  // a flag that is neither 0 nor 1 fails the message
    }
  }
  void Text(std::string& s, std::size_t max) { s = r.String(max).value_or(std::string()); }
};

void Write(ByteWriter& w, const ListMatchesRequest& m) {
  w.U8(static_cast<std::uint8_t>(Type::ListMatches));
  w.VarUInt(m.requestId);
  w.VarUInt(m.page);
  w.VarUInt(m.pageSize);
  w.String(m.nameFilter);
  w.U8(m.filterOutPrivate);
  WriteInt(w, m.skill);
  WriteInt(w, m.domain);
}

void Write(ByteWriter& w, const CreateMatchRequest& m) {
  w.U8(static_cast<std::uint8_t>(Type::CreateMatch));
  w.VarUInt(m.requestId);
  w.String(m.name);
  w.VarUInt(m.size);
  w.U8(m.advertise);
  w.String(m.password);
  w.String(m.publicAddress);
  w.String(m.privateAddress);
  WriteInt(w, m.skill);
  WriteInt(w, m.domain);
}

void Write(ByteWriter& w, const JoinMatchRequest& m) {
  w.U8(static_cast<std::uint8_t>(Type::JoinMatch));
  w.VarUInt(m.requestId);
  w.VarUInt(m.id);
  w.String(m.password);
  w.String(m.publicAddress);
  w.String(m.privateAddress);
  WriteInt(w, m.skill);
  WriteInt(w, m.domain);
}

void Write(ByteWriter& w, const LeaveMatchRequest&) {
  w.U8(static_cast<std::uint8_t>(Type::LeaveMatch));
}

void Write(ByteWriter& w, const MatchListAnswer& m) {
  w.U8(static_cast<std::uint8_t>(Type::MatchList));
  w.VarUInt(m.requestId);
  w.U8(m.success);
  w.String(m.extendedInfo);
  w.VarUInt(m.matches.size());
  for (const MatchSummary& s : m.matches) {
    w.VarUInt(s.id);
    w.String(s.name);
    w.VarUInt(s.maxSize);
    w.VarUInt(s.currentSize);
    w.U8(s.isPrivate);
    WriteInt(w, s.skill);
    WriteInt(w, s.domain);
  }
}

void Write(ByteWriter& w, const MatchAnswer& m) {
  w.U8(static_cast<std::uint8_t>(Type::Match));
  w.U8(static_cast<std::uint8_t>(m.kind));
  w.VarUInt(m.requestId);
  w.U8(m.success);
  w.String(m.extendedInfo);
  w.VarUInt(m.id);
  w.String(m.relayAddress);
  w.U8(m.heldHere);
}

void Write(ByteWriter& w, const SeatNotice& m) {
  w.U8(static_cast<std::uint8_t>(Type::Seat));
  w.U8(m.otherSeatJoined);
}

template <class T>
std::optional<T> Finish(ByteReader& r, T value) {
  // Both tests matter: a short message leaves the reader failed, while one with extra bytes reads
  // without error and is caught by AtEnd.
  if (r.Failed() || !r.AtEnd()) return std::nullopt;
  return value;
}

std::optional<ListMatchesRequest> ReadListMatches(ByteReader& r) {
  ListMatchesRequest m;
  Fields f{r};
  f(m.requestId);
  f(m.page);
  f(m.pageSize);
  f.Text(m.nameFilter, kMaxNameBytes);
  f(m.filterOutPrivate);
  f(m.skill);
  f(m.domain);
  return Finish(r, std::move(m));
}

std::optional<CreateMatchRequest> ReadCreateMatch(ByteReader& r) {
  CreateMatchRequest m;
  Fields f{r};
  f(m.requestId);
  f.Text(m.name, kMaxNameBytes);
  f(m.size);
  f(m.advertise);
  f.Text(m.password, kMaxPasswordBytes);
  f.Text(m.publicAddress, kMaxAddressBytes);
  f.Text(m.privateAddress, kMaxAddressBytes);
  f(m.skill);
  f(m.domain);
  return Finish(r, std::move(m));
}

std::optional<JoinMatchRequest> ReadJoinMatch(ByteReader& r) {
  JoinMatchRequest m;
  Fields f{r};
  f(m.requestId);
  f(m.id);
  f.Text(m.password, kMaxPasswordBytes);
  f.Text(m.publicAddress, kMaxAddressBytes);
  f.Text(m.privateAddress, kMaxAddressBytes);
  f(m.skill);
  f(m.domain);
  return Finish(r, std::move(m));
}

std::optional<MatchListAnswer> ReadMatchList(ByteReader& r) {
  MatchListAnswer m;
  Fields f{r};
  f(m.requestId);
  f(m.success);
  f.Text(m.extendedInfo, kMaxInfoBytes);
  std::uint32_t count = 0;
  f(count);
  // A count that could not be read is 0 here, so the loop is skipped and Finish refuses the
  // message. Testing the limit first keeps a large count from driving the loop, and a broken entry
  // ends it early, to be dropped with the whole list.
  if (count > kMaxPageSize) return std::nullopt;
  for (std::uint32_t i = 0; i < count && !r.Failed(); ++i) {
    MatchSummary s;
    f(s.id);
    f.Text(s.name, kMaxNameBytes);
    f(s.maxSize);
    f(s.currentSize);
    f(s.isPrivate);
    f(s.skill);
    f(s.domain);
    m.matches.push_back(std::move(s));
  }
  return Finish(r, std::move(m));
}

std::optional<MatchAnswer> ReadMatch(ByteReader& r) {
  MatchAnswer m;
  auto kind = r.U8();
  // The kind comes ahead of the request id, as Write puts it. Joined is the highest value, so 0
  // and 1 pass and 2 is refused; a kind added after Joined will not decode until this bound moves.
  if (!kind || *kind > static_cast<std::uint8_t>(MatchAnswer::Kind::Joined)) return std::nullopt;
  m.kind = static_cast<MatchAnswer::Kind>(*kind);
  Fields f{r};
  f(m.requestId);
  f(m.success);
  f.Text(m.extendedInfo, kMaxInfoBytes);
  f(m.id);
  f.Text(m.relayAddress, kMaxAddressBytes);
  f(m.heldHere);
  return Finish(r, std::move(m));
}

std::optional<SeatNotice> ReadSeat(ByteReader& r) {
  SeatNotice m;
  Fields f{r};
  f(m.otherSeatJoined);
  return Finish(r, m);
}

template <class Variant, class T>
std::optional<Variant> Widen(std::optional<T> v) {
  if (!v) return std::nullopt;
  return Variant(std::move(*v));
}

}  // namespace

std::vector<std::uint8_t> Encode(const Request& request) {
  ByteWriter w;
  std::visit([&](const auto& m) { Write(w, m); }, request);
  return w.Take();
}

std::vector<std::uint8_t> Encode(const Answer& answer) {
  ByteWriter w;
  std::visit([&](const auto& m) { Write(w, m); }, answer);
  return w.Take();
}

std::optional<Request> DecodeRequest(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxControlBytes) return std::nullopt;
  ByteReader r(bytes);
  auto type = r.U8();
  if (!type) return std::nullopt;
  // Type has a fixed underlying type, so casting an unknown byte to it is well defined and ends in
  // the default case.
  switch (static_cast<Type>(*type)) {
    case Type::ListMatches:
      return Widen<Request>(ReadListMatches(r));
    case Type::CreateMatch:
      return Widen<Request>(ReadCreateMatch(r));
    case Type::JoinMatch:
      return Widen<Request>(ReadJoinMatch(r));
    case Type::LeaveMatch:
      // There is no body to read, so Finish accepts this only when the type byte was the whole
      // packet.
      return Finish(r, Request(LeaveMatchRequest{}));
    default:
      return std::nullopt;
  }
}

std::optional<Answer> DecodeAnswer(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxControlBytes) return std::nullopt;
  ByteReader r(bytes);
  auto type = r.U8();
  if (!type) return std::nullopt;
  switch (static_cast<Type>(*type)) {
    case Type::MatchList:
      return Widen<Answer>(ReadMatchList(r));
    case Type::Match:
      return Widen<Answer>(ReadMatch(r));
    case Type::Seat:
      return Widen<Answer>(ReadSeat(r));
    default:
      return std::nullopt;
  }
}

std::optional<HostPort> ParseHostPort(const std::string& text) {
  // The last colon splits the text, so "a:b:7777" gives host "a:b" and port 7777. An empty host or
  // port is refused here.
  auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return std::nullopt;
  unsigned port = 0;
  const char* first = text.data() + colon + 1;
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, port);
  // from_chars stops at the first non-digit, so "80x" yields 80 but leaves end short of last and
  // is refused. The range test is needed because 70000 fits unsigned, and the cast below would
  // turn it into 4464.
  if (ec != std::errc() || end != last || port == 0 || port > 65535) return std::nullopt;
  return HostPort{text.substr(0, colon), static_cast<std::uint16_t>(port)};
}

std::uint32_t RequestIdOf(const Request& request) {
  return std::visit(
      [](const auto& m) -> std::uint32_t {
        // Decided for each type at compile time: LeaveMatchRequest has no requestId and yields 0,
        // while a new request type with that field is picked up without a change here.
        if constexpr (requires { m.requestId; })
          return m.requestId;
        else
          return 0;
      },
      request);
}

std::string MatchIdText(MatchId id) {
  // Sixteen digits and the terminator. Zero padding keeps the length fixed: id 255 gives
  // "00000000000000ff".
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(id));
  return buf;
}

}  // namespace engine::relay
