/*
 * Fixes the byte format that ByteWriter produces and checks that ByteReader takes it back or
 * refuses it. Values carry no tags, so reads must follow the order of the writes. A read returns
 * an optional that is empty on failure, and a failure lasts: the reader has nothing remaining and
 * later reads fail too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/net/ByteStream.h"

using engine::ByteReader;
using engine::ByteWriter;
using Bytes = std::vector<std::uint8_t>;

TEST(ByteStream, FixedWidthValuesAreLittleEndian) {
  ByteWriter w;
  w.U8(0xAB);
  w.U16(0x1234);
  w.U32(0xDEADBEEF);
  w.Float(1.0f);
  // 0x1234 is stored as 34 12, and 1.0f, whose bits are 0x3F800000, as 00 00 80 3F.
  EXPECT_EQ(w.Data(), (Bytes{0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE, 0x00, 0x00, 0x80, 0x3F}));
  ByteReader r(w.Data());
  EXPECT_EQ(r.U8(), 0xAB);
  EXPECT_EQ(r.U16(), 0x1234);
  EXPECT_EQ(r.U32(), 0xDEADBEEFu);
  EXPECT_EQ(r.Float(), 1.0f);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_FALSE(r.Failed());
}

TEST(ByteStream, PackedUnsignedEncodingsRoundTrip) {
  struct Case {
    std::uint64_t value;
    Bytes bytes;
  };
  // Each byte holds seven bits, lowest group first, and its top bit says that more follow. 300 is
  // 2 × 128 + 44, so it becomes 0x2C with the top bit set, 0xAC, and then 0x02. The rows sit on
  // both sides of the points where a byte is added.
  const Case cases[] = {
      {0, {0x00}},
      {1, {0x01}},
      {127, {0x7F}},
      {128, {0x80, 0x01}},
      {300, {0xAC, 0x02}},
      {16383, {0xFF, 0x7F}},
      {16384, {0x80, 0x80, 0x01}},
      {0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {~0ull, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
  };
  for (const Case& c : cases) {
    ByteWriter w;
    w.VarUInt(c.value);
    EXPECT_EQ(w.Data(), c.bytes) << c.value;
    ByteReader r(c.bytes);
    EXPECT_EQ(r.VarUInt(), c.value);
    EXPECT_TRUE(r.AtEnd());
  }
}

TEST(ByteStream, MalformedPackedUnsignedFails) {
  // Nine bytes carry 63 bits, so the tenth may hold only a single bit: 0x01 is the largest allowed
  // there, and 0x02 overflows.
  const Bytes cases[] = {
      {},                                                               // nothing
      {0x80},                                                           // continues past the end
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02},     // overflows 64 bits
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0},  // eleven bytes
  };
  for (const Bytes& b : cases) {
    ByteReader r(b);
    EXPECT_FALSE(r.VarUInt());
    EXPECT_TRUE(r.Failed());
  }
  Bytes over32{0x80, 0x80, 0x80, 0x80, 0x10};  // 2^32
  // The value fits the 64-bit encoding, so only the narrower read has to refuse it.
  ByteReader r(over32);
  EXPECT_FALSE(r.VarUInt32());
}

TEST(ByteStream, StringsAndListsRoundTripWithinLimits) {
  ByteWriter w;
  w.String("");
  w.String("Ünïcode ✓ 🎱");
  const std::vector<std::uint32_t> list{0, 5, 300, 0xFFFFFFFFu};
  w.IntList(list);
  w.IntList({});
  ByteReader r(w.Data());
  // The argument is the longest length accepted, and it is inclusive: 0 admits the empty string,
  // and 4 admits the list of four.
  EXPECT_EQ(r.String(0), "");
  EXPECT_EQ(r.String(64), "Ünïcode ✓ 🎱");
  EXPECT_EQ(r.IntList(4), list);
  EXPECT_EQ(r.IntList(0), std::vector<std::uint32_t>{});
  EXPECT_TRUE(r.AtEnd());
}

TEST(ByteStream, HostileStringsAndListsFailWithoutReadingPastTheEnd) {
  struct Case {
    const char* what;
    Bytes bytes;
    bool list;
  };
  // A string is a packed byte count followed by UTF-8, and a list is a 16-bit count followed by
  // packed elements. C0 AF spells the slash 0x2F in two bytes where one is enough, and ED A0 80 is
  // the surrogate U+D800; both are refused although their lengths are right.
  const Case cases[] = {
      {"string over the limit", {0x05, 'h', 'e', 'l', 'l', 'o'}, false},
      {"string longer than the bytes", {0x04, 'a', 'b'}, false},
      {"huge stated length", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 'a'}, false},
      {"lone continuation byte", {0x01, 0x80}, false},
      {"overlong slash", {0x02, 0xC0, 0xAF}, false},
      {"surrogate", {0x03, 0xED, 0xA0, 0x80}, false},
      {"truncated sequence", {0x02, 0xE2, 0x9C}, false},
      {"list over the limit", {0x05, 0x00, 1, 2, 3, 4, 5}, true},
      {"list count beyond the bytes", {0x03, 0x00, 1}, true},
      {"list element over 32 bits", {0x01, 0x00, 0x80, 0x80, 0x80, 0x80, 0x10}, true},
      {"list count cut short", {0x01}, true},
  };
  for (const Case& c : cases) {
    ByteReader r(c.bytes);
    bool ok = c.list ? r.IntList(4).has_value() : r.String(4).has_value();
    EXPECT_FALSE(ok) << c.what;
    EXPECT_TRUE(r.Failed()) << c.what;
    EXPECT_EQ(r.Remaining(), 0u) << c.what;
  }
}

TEST(ByteStream, NonFiniteFloatsAreReportedAndFailTheReader) {
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    ByteWriter w;
    w.Float(bad);
    // This byte is there to be read, so the failed U8 below shows the lasting failure and not a
    // lack of data.
    w.U8(7);
    ByteReader r(w.Data());
    EXPECT_FALSE(r.Float());
    EXPECT_TRUE(r.SawNonFinite());
    EXPECT_FALSE(r.U8()) << "a failed reader stays failed";
  }
}

TEST(ByteStream, TruncatedFixedWidthReadsFail) {
  Bytes three{1, 2, 3};
  ByteReader r(three);
  EXPECT_FALSE(r.U32());
  EXPECT_FALSE(r.U8());
  // A new reader is needed for each attempt, because the failed one above would refuse any read.
  ByteReader bytes(three);
  EXPECT_FALSE(bytes.Bytes(4));
  ByteReader ok(three);
  auto span = ok.Bytes(3);
  ASSERT_TRUE(span);
  EXPECT_EQ(span->size(), 3u);
  EXPECT_TRUE(ok.AtEnd());
  EXPECT_FALSE(ok.SawNonFinite());
}
