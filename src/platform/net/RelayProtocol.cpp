/*
 * Turns relay control messages into bytes and back, and holds small helpers for addresses, request
 * numbers and match ids. Encoding writes a type byte derived from the variant's index, then lets
 * the codec write the fields. Decoding reverses this by walking the alternatives until the index
 * matches, and returns nothing unless the whole input is consumed. Requests and answers share the
 * same templates and differ just in their first type byte.
 */
#include "platform/net/RelayProtocol.h"

#include <charconv>
#include <cstdio>

#include "platform/net/ByteStream.h"
#include "platform/net/NetCodec.h"

namespace engine::relay {
namespace {

// The type byte of a message is its place in its variant counted from here.
template <class Variant>
constexpr std::uint8_t kFirstType = 0;
// Requests take 1 to 4 and answers 0x81 to 0x83, so a JoinMatchRequest, at index 2, is sent as 3.
// Reordering either variant changes the bytes on the wire.
template <>
constexpr std::uint8_t kFirstType<Request> = 1;
template <>
constexpr std::uint8_t kFirstType<Answer> = 0x81;

template <class Variant>
std::vector<std::uint8_t> EncodeMessage(const Variant& message) {
  ByteWriter w;
  w.U8(static_cast<std::uint8_t>(kFirstType<Variant> + message.index()));
  std::visit([&](const auto& m) { NetCodec<std::decay_t<decltype(m)>>::Write(w, m); }, message);
  return w.Take();
}

// The alternative the type byte names, read whole: nothing may be left after its last field.
template <class Variant, std::size_t I = 0>
std::optional<Variant> ReadAlternative(std::size_t index, ByteReader& r) {
  // The recursion ends one past the last alternative, so an unknown type gives nothing. An
  // answer's 0x81 read as a request becomes index 128 and ends here too.
  if constexpr (I == std::variant_size_v<Variant>) {
    return std::nullopt;
  } else {
    if (index != I) return ReadAlternative<Variant, I + 1>(index, r);
    auto m = NetCodec<std::variant_alternative_t<I, Variant>>::Read(r);
    if (!m || !r.AtEnd()) return std::nullopt;
    return Variant(std::in_place_index<I>, std::move(*m));
  }
}

template <class Variant>
std::optional<Variant> DecodeMessage(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxControlBytes) return std::nullopt;
  ByteReader r(bytes);
  auto type = r.U8();
  // Empty input has no type byte. The lower bound also keeps the subtraction below from wrapping.
  if (!type || *type < kFirstType<Variant>) return std::nullopt;
  return ReadAlternative<Variant>(*type - kFirstType<Variant>, r);
}

}  // namespace

std::vector<std::uint8_t> Encode(const Request& request) { return EncodeMessage(request); }
std::vector<std::uint8_t> Encode(const Answer& answer) { return EncodeMessage(answer); }

std::optional<Request> DecodeRequest(std::span<const std::uint8_t> bytes) {
  return DecodeMessage<Request>(bytes);
}

std::optional<Answer> DecodeAnswer(std::span<const std::uint8_t> bytes) {
  return DecodeMessage<Answer>(bytes);
}

std::optional<HostPort> ParseHostPort(const std::string& text) {
  // The last colon splits the text, so "a:b:80" gives host "a:b" and port 80. Both parts must be
  // non-empty.
  auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return std::nullopt;
  unsigned port = 0;
  const char* first = text.data() + colon + 1;
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, port);
  // Requiring the parse to stop at the end of the text rejects "80x".
  if (ec != std::errc() || end != last || port == 0 || port > 65535) return std::nullopt;
  return HostPort{text.substr(0, colon), static_cast<std::uint16_t>(port)};
}

std::uint32_t RequestIdOf(const Request& request) {
  return std::visit(
      [](const auto& m) -> std::uint32_t {
        // Chosen at compile time: LeaveMatchRequest has no requestId and yields 0.
        if constexpr (requires { m.requestId; })
          return m.requestId;
        else
          return 0;
      },
      request);
}

std::string MatchIdText(MatchId id) {
  // Sixteen digits and the terminator; 255 becomes "00000000000000ff".
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(id));
  return buf;
}

}  // namespace engine::relay
