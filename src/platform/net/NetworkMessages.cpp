/*
 * Turns each kind of session message into bytes and back. A message is one kind byte followed by
 * its fields in a fixed order without names or tags, so an encoder and the matching branch of
 * DecodeMessage must change together. Decoding is all or nothing: it yields a complete message, or
 * nothing plus an error text. No state is kept between calls, so messages can be encoded and
 * decoded in any order.
 */
#include "platform/net/NetworkMessages.h"

#include <algorithm>
#include <cmath>

#include "platform/net/NetCodec.h"

namespace engine {

namespace {

// The arguments go last and without a length, because the decoder takes everything up to the end
// of the message as arguments. A field written after them would be read as part of them.
void WriteCall(ByteWriter& w, const CallMessage& m) {
  w.VarUInt(m.netId);
  w.U32(m.code);
  w.Bytes(m.args);
}

// Id 0 gives the same empty result as a failed read, but the reader itself has not failed then, so
// callers must test the result and not only r.Failed().
std::optional<std::uint32_t> ReadNetId(ByteReader& r) {
  auto id = r.VarUInt32();
  if (!id || *id == 0) return std::nullopt;
  return id;
}

// Consumes the reader to its end, so it must be the last read of a message. An empty remainder is
// valid and gives an empty vector.
std::vector<std::uint8_t> Rest(ByteReader& r) {
  auto rest = r.Bytes(r.Remaining());
  return rest ? std::vector<std::uint8_t>(rest->begin(), rest->end()) : std::vector<std::uint8_t>{};
}

std::optional<SpawnMessage> ReadSpawn(ByteReader& r, std::string& error) {
  SpawnMessage m;
  auto netId = ReadNetId(r);
  auto assetId = r.U32();
  auto sceneId = r.VarUInt32();
  auto flags = r.U8();
  auto position = NetCodec<Vec3>::Read(r);
  auto rotation = NetCodec<Quat>::Read(r);
  auto count = r.U8();
  if (!netId || !assetId || !sceneId || !flags || !position || !rotation || !count) {
    error = r.SawNonFinite() ? "a number that is not finite" : "a truncated or malformed header";
    return std::nullopt;
  }
  // Exactly one of the two ids must be set. Asset 0 with scene 5 compares true with false and
  // passes; 0 with 0, or 9 with 5, compares equal and is refused.
  if ((*assetId == 0) == (*sceneId == 0)) {
    error = "neither (or both) a template and a scene object";
    return std::nullopt;
  }
  if (*flags > 3 || *count > NetLimits::kMaxBehaviours) {
    error = "flags or behaviour count out of range";
    return std::nullopt;
  }
  m.netId = *netId;
  m.assetId = *assetId;
  m.sceneId = *sceneId;
  m.isLocalPlayer = (*flags & 1) != 0;
  m.hasAuthority = (*flags & 2) != 0;
  m.position = *position;
  m.rotation = *rotation;
  for (std::uint8_t i = 0; i < *count; ++i) {
    auto length = r.VarUInt32();
    // Checking the length against what is left lets the result of the read below be used untested.
    // Length 0 is accepted and adds an empty state, so later states keep their index.
    if (!length || *length > r.Remaining()) {
      error = "a behaviour state longer than the message";
      return std::nullopt;
    }
    auto bytes = r.Bytes(*length);
    m.states.emplace_back(bytes->begin(), bytes->end());
  }
  return m;
}

// A unit rotation is sent as the index of its largest part and the other three, each in
// [-1/sqrt2, 1/sqrt2] as a signed 16-bit number: 7 bytes instead of 16, within 0.0001.
constexpr float kQuatRange = 0.70710678f;

// q and -q are the same rotation, so the signs are flipped to make the largest part positive. The
// reader depends on this, as it rebuilds that part as a positive root. The rotation (0, 0, 0, 1)
// goes out as index 3 and three zeros.
void WriteRotation(ByteWriter& w, Quat q) {
  float parts[4] = {q.x, q.y, q.z, q.w};
  int largest = 0;
  // The strict comparison keeps the lowest index on a tie: four parts of 0.5 give index 0.
  for (int i = 1; i < 4; ++i)
    if (std::fabs(parts[i]) > std::fabs(parts[largest])) largest = i;
  float sign = parts[largest] < 0.0f ? -1.0f : 1.0f;
  w.U8(static_cast<std::uint8_t>(largest));
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    // A part of 0.5 is 0.7071 of the range and is sent as 23170. The clamp stops a rounding error
    // just past the range from overflowing 16 bits and changing sign.
    float v = std::clamp(parts[i] * sign / kQuatRange, -1.0f, 1.0f);
    w.U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767.0f))));
  }
}

// Empty both for missing bytes and for values that cannot form a rotation; the caller tells the
// two apart with r.Failed().
std::optional<Quat> ReadRotation(ByteReader& r) {
  auto largest = r.U8();
  auto a = r.U16();
  auto b = r.U16();
  auto c = r.U16();
  if (!largest || !a || !b || !c || *largest > 3) return std::nullopt;
  float small[3];
  std::uint16_t raw[3] = {*a, *b, *c};
  float sum = 0.0f;
  for (int i = 0; i < 3; ++i) {
    // The cast to a signed type brings negative parts back: 0xFFFF must count as -1, not 65535.
    small[i] = static_cast<float>(static_cast<std::int16_t>(raw[i])) / 32767.0f * kQuatRange;
    sum += small[i] * small[i];
  }
  // Three parts at the end of the range sum to 3 * 0.5 = 1.5, which would put a negative number
  // under the root below.
  if (sum > 1.0f) return std::nullopt;  // no unit rotation has these parts
  float parts[4];
  // k moves on only for the sent parts. With largest = 1, they fill places 0, 2 and 3.
  for (int i = 0, k = 0; i < 4; ++i) parts[i] = i == *largest ? std::sqrt(1.0f - sum) : small[k++];
  // The constructor takes w first, while parts holds x, y, z, w.
  return glm::normalize(Quat(parts[3], parts[0], parts[1], parts[2]));
}

std::optional<TransformMessage> ReadTransform(ByteReader& r, std::string& error) {
  TransformMessage m;
  auto time = r.Float();
  auto count = r.U8();
  if (!time || !count || *count == 0) {
    error = r.SawNonFinite() ? "a number that is not finite" : "a malformed transform header";
    return std::nullopt;
  }
  m.time = *time;
  for (std::uint8_t i = 0; i < *count; ++i) {
    TransformEntry e;
    auto netId = ReadNetId(r);
    auto parts = r.U8();
    // An entry carries no length, so unknown part bits cannot be skipped and the whole message is
    // refused.
    if (!netId || !parts || *parts == 0 || *parts > 7) {
      error = "a malformed transform entry";
      return std::nullopt;
    }
    e.netId = *netId;
    e.parts = *parts;
    // Parts that were not sent keep the entry's initial values; e.parts tells which fields hold
    // received data.
    if (e.parts & TransformEntry::kPosition) {
      auto v = NetCodec<Vec3>::Read(r);
      if (v) e.position = *v;
    }
    if (!r.Failed() && (e.parts & TransformEntry::kRotation)) {
      auto q = ReadRotation(r);
      if (q) {
        e.rotation = *q;
      } else if (!r.Failed()) {
        error = "a rotation that is not a unit rotation";
        return std::nullopt;
      }
    }
    if (!r.Failed() && (e.parts & TransformEntry::kVelocity)) {
      auto v = NetCodec<Vec3>::Read(r);
      if (v) e.velocity = *v;
    }
    // The reads above only skip ahead once the reader has failed; this one check reports it for
    // all three parts.
    if (r.Failed()) {
      error = r.SawNonFinite() ? "a number that is not finite" : "a truncated transform";
      return std::nullopt;
    }
    m.entries.push_back(e);
  }
  return m;
}

}  // namespace

// The caller keeps the states within NetLimits::kMaxBehaviours, since ReadSpawn refuses a higher
// count.
std::vector<std::uint8_t> EncodeSpawn(const SpawnMessage& m) {
  ByteWriter w;
  w.U8(static_cast<std::uint8_t>(MessageKind::Spawn));
  w.VarUInt(m.netId);
  w.U32(m.assetId);
  w.VarUInt(m.sceneId);
  w.U8(static_cast<std::uint8_t>((m.isLocalPlayer ? 1 : 0) | (m.hasAuthority ? 2 : 0)));
  NetCodec<Vec3>::Write(w, m.position);
  NetCodec<Quat>::Write(w, m.rotation);
  w.U8(static_cast<std::uint8_t>(m.states.size()));
  for (const auto& state : m.states) {
    w.VarUInt(state.size());
    w.Bytes(state);
  }
  return w.Take();
}

std::vector<std::uint8_t> EncodeDestroy(const DestroyMessage& m) {
  ByteWriter w;
  w.U8(static_cast<std::uint8_t>(MessageKind::Destroy));
  w.VarUInt(m.netId);
  return w.Take();
}

std::vector<std::uint8_t> EncodeCall(MessageKind kind, const CallMessage& m) {
  ByteWriter w;
  w.U8(static_cast<std::uint8_t>(kind));
  WriteCall(w, m);
  return w.Take();
}

std::vector<std::uint8_t> EncodeSyncVars(const SyncVarsMessage& m) {
  ByteWriter w;
  w.U8(static_cast<std::uint8_t>(MessageKind::SyncVars));
  w.VarUInt(m.netId);
  w.U8(m.behaviour);
  w.Bytes(m.payload);
  return w.Take();
}

std::vector<std::uint8_t> EncodeAuthority(const AuthorityMessage& m) {
  ByteWriter w;
  w.U8(static_cast<std::uint8_t>(MessageKind::Authority));
  w.VarUInt(m.netId);
  w.U8(m.hasAuthority ? 1 : 0);
  return w.Take();
}

// Entries beyond kMaxEntries are dropped without notice, so the caller has to split longer lists.
// An empty list encodes, but ReadTransform refuses a count of 0.
std::vector<std::uint8_t> EncodeTransform(const TransformMessage& m) {
  ByteWriter w;
  w.U8(static_cast<std::uint8_t>(MessageKind::Transform));
  w.Float(m.time);
  w.U8(static_cast<std::uint8_t>(std::min(m.entries.size(), TransformMessage::kMaxEntries)));
  for (std::size_t i = 0; i < m.entries.size() && i < TransformMessage::kMaxEntries; ++i) {
    const TransformEntry& e = m.entries[i];
    w.VarUInt(e.netId);
    w.U8(e.parts);
    if (e.parts & TransformEntry::kPosition) NetCodec<Vec3>::Write(w, e.position);
    if (e.parts & TransformEntry::kRotation) WriteRotation(w, e.rotation);
    if (e.parts & TransformEntry::kVelocity) NetCodec<Vec3>::Write(w, e.velocity);
  }
  return w.Take();
}

const char* MessageKindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::Spawn:
      return "spawn";
    case MessageKind::Destroy:
      return "destroy";
    case MessageKind::Command:
      return "command";
    case MessageKind::Rpc:
      return "remote call";
    case MessageKind::SyncVars:
      return "sync vars";
    case MessageKind::Authority:
      return "authority";
    case MessageKind::Transform:
      return "transform";
  }
  return "unknown";
}

namespace {

// Returning nullopt_t lets a decoder branch set the error and leave in one statement.
std::nullopt_t Malformed(MessageKind kind, std::string& error) {
  error = std::string("a truncated or malformed ") + MessageKindName(kind) + " (or object id 0)";
  return std::nullopt;
}

}  // namespace

std::optional<DecodedMessage> DecodeMessage(std::span<const std::uint8_t> bytes,
                                            std::string& error) {
  if (bytes.size() > NetLimits::kMaxMessageBytes) {
    error = "a message of " + std::to_string(bytes.size()) + " bytes, over the limit";
    return std::nullopt;
  }
  ByteReader r(bytes);
  auto kindByte = r.U8();
  // Checked before the cast so that the switch sees only known kinds. A new kind needs this upper
  // bound raised as well as its own case.
  if (!kindByte || *kindByte < 1 || *kindByte > 7) {
    error = kindByte ? "an unknown message kind " + std::to_string(*kindByte) : "an empty message";
    return std::nullopt;
  }
  auto kind = static_cast<MessageKind>(*kindByte);
  // DestroyMessage is only a placeholder; each case replaces it or returns early.
  DecodedMessage out{kind, DestroyMessage{}};
  switch (kind) {
    case MessageKind::Spawn: {
      auto m = ReadSpawn(r, error);
      if (!m) return std::nullopt;
      out.message = std::move(*m);
      break;
    }
    case MessageKind::Destroy: {
      auto netId = ReadNetId(r);
      if (!netId) return Malformed(kind, error);
      out.message = DestroyMessage{*netId};
      break;
    }
    case MessageKind::Command:
    case MessageKind::Rpc: {
      auto netId = ReadNetId(r);
      auto code = r.U32();
      if (!netId || !code) return Malformed(kind, error);
      out.message = CallMessage{*netId, *code, Rest(r)};
      break;
    }
    case MessageKind::SyncVars: {
      auto netId = ReadNetId(r);
      auto behaviour = r.U8();
      if (!netId || !behaviour) return Malformed(kind, error);
      out.message = SyncVarsMessage{*netId, *behaviour, Rest(r)};
      break;
    }
    case MessageKind::Authority: {
      auto netId = ReadNetId(r);
      auto has = NetCodec<bool>::Read(r);
      if (!netId || !has) return Malformed(kind, error);
      out.message = AuthorityMessage{*netId, *has};
      break;
    }
    case MessageKind::Transform: {
      auto m = ReadTransform(r, error);
      if (!m) return std::nullopt;
      out.message = *m;
      break;
    }
  }
  // Catches a sender whose layout is longer than the one read here. Calls and sync vars always
  // pass, because Rest has taken their remaining bytes.
  if (!r.AtEnd()) {
    error = std::string("bytes left over after a ") + MessageKindName(kind);
    return std::nullopt;
  }
  return out;
}

}  // namespace engine
