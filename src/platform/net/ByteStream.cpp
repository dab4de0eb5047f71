/*
 * Encodes and decodes message bodies byte by byte, independent of the machine's own byte order.
 * The writer's methods append to one growing vector. On the reading side Take is the single place
 * that checks bounds and moves the position, and the other reads are built on it. A failure sets
 * failed_, which makes Take refuse from then on and Remaining report zero.
 */
#include "platform/net/ByteStream.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

void ByteWriter::U8(std::uint8_t v) { data_.push_back(v); }

void ByteWriter::U16(std::uint16_t v) {
  data_.push_back(static_cast<std::uint8_t>(v));
  data_.push_back(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::U32(std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8)
    data_.push_back(static_cast<std::uint8_t>(v >> shift));
}

void ByteWriter::VarUInt(std::uint64_t v) {
  // While more than seven bits are left, a byte goes out with its high bit set to say that another
  // follows. 300 becomes AC 02: the low seven bits 2C with the flag, then 300 >> 7 = 2.
  while (v >= 0x80) {
    data_.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  data_.push_back(static_cast<std::uint8_t>(v));
}

void ByteWriter::Float(float v) { U32(std::bit_cast<std::uint32_t>(v)); }

void ByteWriter::String(std::string_view s) {
  VarUInt(s.size());
  data_.insert(data_.end(), s.begin(), s.end());
}

void ByteWriter::IntList(std::span<const std::uint32_t> values) {
  U16(static_cast<std::uint16_t>(values.size()));
  for (std::uint32_t v : values) VarUInt(v);
}

void ByteWriter::Bytes(std::span<const std::uint8_t> bytes) {
  data_.insert(data_.end(), bytes.begin(), bytes.end());
}

bool ByteReader::Take(std::size_t n, const std::uint8_t*& out) {
  // pos_ never passes the end, so the subtraction cannot wrap, whereas pos_ + n could overflow for
  // a huge n.
  if (failed_ || bytes_.size() - pos_ < n) {
    failed_ = true;
    return false;
  }
  out = bytes_.data() + pos_;
  pos_ += n;
  return true;
}

std::optional<std::uint8_t> ByteReader::U8() {
  const std::uint8_t* p;
  if (!Take(1, p)) return std::nullopt;
  return p[0];
}

std::optional<std::uint16_t> ByteReader::U16() {
  const std::uint8_t* p;
  if (!Take(2, p)) return std::nullopt;
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::optional<std::uint32_t> ByteReader::U32() {
  const std::uint8_t* p;
  if (!Take(4, p)) return std::nullopt;
  // Widened before shifting because a byte promotes to int, where shifting by 24 could run into
  // the sign bit.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::optional<std::uint64_t> ByteReader::VarUInt() {
  std::uint64_t value = 0;
  // Shifts 0, 7 and so on up to 63 allow ten bytes; if the tenth still announces another, the loop
  // ends and the read fails.
  for (int shift = 0; shift < 64; shift += 7) {
    auto byte = U8();
    if (!byte) return std::nullopt;
    std::uint64_t bits = *byte & 0x7F;
    // The tenth byte may only carry the top bit of a 64-bit value.
    if (shift == 63 && bits > 1) return Fail();
    value |= bits << shift;
    if ((*byte & 0x80) == 0) return value;
  }
  return Fail();
}

std::optional<std::uint32_t> ByteReader::VarUInt32() {
  auto v = VarUInt();
  if (!v) return std::nullopt;
  if (*v > std::numeric_limits<std::uint32_t>::max()) return Fail();
  return static_cast<std::uint32_t>(*v);
}

std::optional<float> ByteReader::Float() {
  auto bits = U32();
  if (!bits) return std::nullopt;
  float v = std::bit_cast<float>(*bits);
  if (!std::isfinite(v)) {
    // Recorded apart from failed_ so that SawNonFinite can tell a bad value from bytes that ran
    // out.
    nonFinite_ = true;
    return Fail();
  }
  return v;
}

namespace {

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(const std::uint8_t* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    std::uint8_t c = p[i];
    std::size_t extra;
    std::uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The sequence needs its lead byte plus extra more, so n - i must be at least extra + 1.
    if (n - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC builds 2, then 82, then 20AC in
      // hexadecimal.
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // Smallest code point that needs this many continuation bytes, indexed by extra. C0 80 decodes
    // to 0, below 0x80, and is refused as overlong.
    static constexpr std::uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

std::optional<std::string> ByteReader::String(std::size_t maxBytes) {
  auto length = VarUInt();
  if (!length) return std::nullopt;
  // Compared while still 64 bits wide, before the narrowing to size_t, so an oversized length
  // cannot shrink into an acceptable one.
  if (*length > maxBytes || *length > Remaining()) return Fail();
  const std::uint8_t* p;
  auto n = static_cast<std::size_t>(*length);
  if (!Take(n, p)) return std::nullopt;
  if (!IsUtf8(p, n)) return Fail();
  return std::string(reinterpret_cast<const char*>(p), n);
}

std::optional<std::vector<std::uint32_t>> ByteReader::IntList(std::size_t maxCount) {
  auto count = U16();
  if (!count) return std::nullopt;
  // Each element takes at least one byte, so the bytes left bound the count too.
  if (*count > maxCount || *count > Remaining()) return Fail();
  std::vector<std::uint32_t> values;
  // The count has been checked against the bytes left by now, so a short message cannot claim a
  // large reservation.
  values.reserve(*count);
  for (std::uint16_t i = 0; i < *count; ++i) {
    auto v = VarUInt32();
    if (!v) return std::nullopt;
    values.push_back(*v);
  }
  return values;
}

// The span points into the buffer given to the reader and copies nothing, so that buffer must
// outlive it.
std::optional<std::span<const std::uint8_t>> ByteReader::Bytes(std::size_t n) {
  const std::uint8_t* p;
  if (!Take(n, p)) return std::nullopt;
  return std::span<const std::uint8_t>(p, n);
}

}  // namespace engine
