#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/net/ByteStream.h"

namespace engine {

/// The first byte of every message between two devices.
enum class MessageKind : std::uint8_t {
  Spawn = 1,      ///< host to client: an object with its initial state
  Destroy = 2,    ///< host to client
  Command = 3,    ///< client to host
  Rpc = 4,        ///< host to client
  SyncVars = 5,   ///< host to client: one behaviour's changed variables
  Authority = 6,  ///< host to client: this device now has (or no longer has) authority
  Transform = 7,  ///< either way, unreliable channel
};

struct SpawnMessage {
  std::uint32_t netId = 0;
  std::uint32_t assetId = 0;  ///< template code; 0 for an object placed in the scene
  std::uint32_t sceneId = 0;  ///< position among the scene's networked objects, from 1
  bool isLocalPlayer = false;
  bool hasAuthority = false;
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  /// The initial state of each networked behaviour of the object, in their order.
  std::vector<std::vector<std::uint8_t>> states;
};

struct DestroyMessage {
  std::uint32_t netId = 0;
};

/// A command or a remote call: the target object, the code of the call's name, its arguments.
struct CallMessage {
  std::uint32_t netId = 0;
  std::uint32_t code = 0;
  std::vector<std::uint8_t> args;
};

struct SyncVarsMessage {
  std::uint32_t netId = 0;
  std::uint8_t behaviour = 0;
  std::vector<std::uint8_t> payload;  ///< dirty bits, then the changed values
};

struct AuthorityMessage {
  std::uint32_t netId = 0;
  bool hasAuthority = false;
};

/// One object's moving state in a transform message.
struct TransformEntry {
  enum Parts : std::uint8_t { kPosition = 1, kRotation = 2, kVelocity = 4 };
  std::uint32_t netId = 0;
  std::uint8_t parts = 0;
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< sent as its three smallest parts, 16 bits each
  Vec3 velocity{0.0f};
};

/// The moving objects of one frame, taken at one time of the sender's clock.
struct TransformMessage {
  static constexpr std::size_t kMaxEntries = 255;
  float time = 0.0f;
  std::vector<TransformEntry> entries;
};

using NetworkMessage = std::variant<SpawnMessage, DestroyMessage, CallMessage, SyncVarsMessage,
                                    AuthorityMessage, TransformMessage>;

std::vector<std::uint8_t> EncodeSpawn(const SpawnMessage& m);
std::vector<std::uint8_t> EncodeDestroy(const DestroyMessage& m);
std::vector<std::uint8_t> EncodeCall(MessageKind kind, const CallMessage& m);
std::vector<std::uint8_t> EncodeSyncVars(const SyncVarsMessage& m);
std::vector<std::uint8_t> EncodeAuthority(const AuthorityMessage& m);
std::vector<std::uint8_t> EncodeTransform(const TransformMessage& m);

/// A decoded message, or nothing with `error` saying what was wrong. Decoding checks the
/// layout only (lengths, limits, finite numbers, nothing left over); whether the object and
/// the call exist is the receiver's business.
struct DecodedMessage {
  MessageKind kind{};
  NetworkMessage message;
};
std::optional<DecodedMessage> DecodeMessage(std::span<const std::uint8_t> bytes,
                                            std::string& error);

const char* MessageKindName(MessageKind kind);

}  // namespace engine
