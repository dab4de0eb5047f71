/*
 * Checks the wire format alone, with no engine or connection. The first test encodes a message of
 * each kind it covers, decodes it and compares the fields. The second builds broken layouts byte
 * by byte and requires a refusal whose text names the right cause, so a message rejected for some
 * other reason still fails the test.
 */
#include <gtest/gtest.h>

#include "platform/net/NetworkHash.h"
#include "platform/net/NetworkMessages.h"

using namespace engine;
using Bytes = std::vector<std::uint8_t>;

namespace {

// On failure it records the error and returns an empty message instead of stopping. A std::get for
// a kind that the message does not hold then throws, which also fails the test.
DecodedMessage Decode(const Bytes& b) {
  std::string error;
  auto m = DecodeMessage(b, error);
  EXPECT_TRUE(m.has_value()) << error;
  return m ? *m : DecodedMessage{};
}

}  // namespace

TEST(NetworkMessages, EveryKindReadsBackAsWritten) {
  // The scene id is 0 because a spawn names either a template or a scene object. The second state
  // is empty on purpose: a behaviour with nothing to say must still keep its place in the list.
  SpawnMessage spawn{9, NetworkHash("Ball"), 0, true, true, {1, 2, 3}, {1, 0, 0, 0}, {{1, 2}, {}}};
  auto s = std::get<SpawnMessage>(Decode(EncodeSpawn(spawn)).message);
  EXPECT_EQ(s.netId, 9u);
  EXPECT_EQ(s.assetId, NetworkHash("Ball"));
  EXPECT_TRUE(s.isLocalPlayer && s.hasAuthority);
  EXPECT_EQ(s.position, Vec3(1, 2, 3));
  EXPECT_EQ(s.states, spawn.states);

  // An id of 300 does not fit in one byte, so this also covers the longer form of the
  // variable-length number.
  CallMessage call{300, NetworkHash("RpcTakeTurn"), {5, 1, 0}};
  auto c = Decode(EncodeCall(MessageKind::Rpc, call));
  EXPECT_EQ(c.kind, MessageKind::Rpc);
  EXPECT_EQ(std::get<CallMessage>(c.message).args, call.args);
  EXPECT_EQ(std::get<CallMessage>(c.message).code, call.code);

  auto v = std::get<SyncVarsMessage>(Decode(EncodeSyncVars({4, 2, {1, 7}})).message);
  EXPECT_EQ(v.behaviour, 2);
  EXPECT_EQ(v.payload, (Bytes{1, 7}));
  EXPECT_TRUE(std::get<AuthorityMessage>(Decode(EncodeAuthority({4, true})).message).hasAuthority);
  EXPECT_EQ(std::get<DestroyMessage>(Decode(EncodeDestroy({77})).message).netId, 77u);

  // Rotations travel as three parts of 16 bits: close, never exact.
  TransformMessage t{12.5f, {}};
  // Fifty rotations with changing signs. At i = 3 the first part is cos 2.1, about -0.5 before
  // scaling, so negative values are covered too.
  for (int i = 0; i < 50; ++i) {
    Quat q = glm::normalize(
        Quat(std::cos(i * 0.7f), std::sin(i * 1.3f), -0.5f + i * 0.02f, std::sin(i * 0.1f)));
    t.entries.push_back(
        {static_cast<std::uint32_t>(i + 1),
         TransformEntry::kPosition | TransformEntry::kRotation | TransformEntry::kVelocity,
         Vec3(i, -i, 0.5f), q, Vec3(0, 1, 0)});
  }
  auto back = std::get<TransformMessage>(Decode(EncodeTransform(t)).message);
  ASSERT_EQ(back.entries.size(), t.entries.size());
  EXPECT_EQ(back.time, 12.5f);
  // Positions and velocities travel as whole floats and must match exactly. A quaternion and its
  // negative are the same rotation, so the absolute dot product is compared, and rounding keeps it
  // slightly below 1.
  for (std::size_t i = 0; i < t.entries.size(); ++i) {
    EXPECT_EQ(back.entries[i].position, t.entries[i].position);
    EXPECT_EQ(back.entries[i].velocity, t.entries[i].velocity);
    EXPECT_GT(std::fabs(glm::dot(back.entries[i].rotation, t.entries[i].rotation)), 0.99999f);
  }
}

TEST(NetworkMessages, MalformedLayoutsAreRejectedWithAReason) {
  ByteWriter w;
  // Writes a spawn up to its behaviour count, which the caller must append. The last four floats
  // are the rotation 0, 0, 0, 1, so the header is valid unless the arguments spoil it.
  auto spawnHeader = [](std::uint32_t asset, std::uint32_t scene, std::uint8_t flags) {
    ByteWriter h;
    h.U8(1);
    h.VarUInt(1);
    h.U32(asset);
    h.VarUInt(scene);
    h.U8(flags);
    for (float f : {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f}) h.Float(f);
    return h;
  };
  // Names a template and a scene object at once; a spawn must have exactly one of them.
  auto both = spawnHeader(5, 5, 0);
  both.U8(0);
  // Flags of 4 set a bit that a spawn does not use.
  auto badFlags = spawnHeader(5, 0, 4);
  badFlags.U8(0);
  // Announces one behaviour with 50 bytes of state but supplies a single byte.
  auto longState = spawnHeader(5, 0, 0);
  longState.U8(1);
  longState.VarUInt(50);
  longState.U8(1);
  // Clears the last 16 bytes, the four floats of the rotation, which leaves a quaternion of length
  // 0. This has to happen before the behaviour count is appended, or the offset would be off by
  // one.
  auto zeroRotation = spawnHeader(5, 0, 0).Take();
  for (std::size_t i = zeroRotation.size() - 16; i < zeroRotation.size(); ++i) zeroRotation[i] = 0;
  zeroRotation.push_back(0);
  ByteWriter emptyTransform;
  emptyTransform.U8(7);
  emptyTransform.Float(1.0f);
  // An entry count of 0: a transform message has to move something.
  emptyTransform.U8(0);
  ByteWriter impossibleRotation;
  impossibleRotation.U8(7);
  impossibleRotation.Float(1.0f);
  impossibleRotation.U8(1);
  impossibleRotation.VarUInt(3);
  impossibleRotation.U8(TransformEntry::kRotation);
  impossibleRotation.U8(0);
  for (int i = 0; i < 3; ++i) impossibleRotation.U16(32767);  // parts whose squares exceed 1
  // A valid destroy with one byte too many, so the decoder must check that it used up the whole
  // message.
  auto leftover = EncodeDestroy({3});
  leftover.push_back(0);
  // The first text is both the label of the case and the fragment expected in the error.
  const std::pair<const char*, Bytes> cases[] = {
      {"neither (or both)", both.Take()},
      {"flags or behaviour count", badFlags.Take()},
      {"behaviour state longer", longState.Take()},
      {"truncated or malformed header", zeroRotation},
      {"malformed transform header", emptyTransform.Take()},
      {"not a unit rotation", impossibleRotation.Take()},
      {"bytes left over after a destroy", leftover},
      {"object id 0", EncodeDestroy({0})},
  };
  for (const auto& [reason, bytes] : cases) {
    // Fresh for each case, so text left by an earlier one cannot satisfy the search.
    std::string error;
    EXPECT_FALSE(DecodeMessage(bytes, error).has_value()) << reason;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}
