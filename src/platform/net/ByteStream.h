#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Builds a message body: fixed-width integers and floats little-endian, unsigned integers in
/// the packed form (seven bits a byte, low group first), strings and integer lists
/// length-prefixed. Every peer of the game and the relay speak exactly this layout.
class ByteWriter {
 public:
  void U8(std::uint8_t v);
  void U16(std::uint16_t v);
  void U32(std::uint32_t v);
  void VarUInt(std::uint64_t v);
  void Float(float v);
  /// Length (packed) then the UTF-8 bytes as given.
  void String(std::string_view s);
  /// A 16-bit count then each element packed; callers keep lists under 65,536 elements.
  void IntList(std::span<const std::uint32_t> values);
  void Bytes(std::span<const std::uint8_t> bytes);

  const std::vector<std::uint8_t>& Data() const { return data_; }
  std::vector<std::uint8_t> Take() { return std::move(data_); }
  std::size_t Size() const { return data_.size(); }
  void Clear() { data_.clear(); }

 private:
  std::vector<std::uint8_t> data_;
};

/// Reads what ByteWriter wrote, from bytes nobody vouches for. A read that would run past the
/// end, a packed integer longer than its type, a non-finite float or an over-long string
/// fails and leaves the reader failed: every later read fails too, so a decoder can check once
/// at the end as well as at each step.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::optional<std::uint8_t> U8();
  std::optional<std::uint16_t> U16();
  std::optional<std::uint32_t> U32();
  /// Packed unsigned of at most 64 bits (at most 10 bytes).
  std::optional<std::uint64_t> VarUInt();
  /// Packed unsigned that must fit 32 bits.
  std::optional<std::uint32_t> VarUInt32();
  /// Fails on NaN and infinities as well as on running out of bytes.
  std::optional<float> Float();
  /// Fails when the stated length exceeds maxBytes or the bytes left, or on malformed UTF-8.
  std::optional<std::string> String(std::size_t maxBytes);
  /// Fails when the count exceeds maxCount or an element does not fit 32 bits.
  std::optional<std::vector<std::uint32_t>> IntList(std::size_t maxCount);
  /// The next n bytes, or nothing when fewer are left.
  std::optional<std::span<const std::uint8_t>> Bytes(std::size_t n);

  std::size_t Remaining() const { return failed_ ? 0 : bytes_.size() - pos_; }
  bool AtEnd() const { return Remaining() == 0; }
  bool Failed() const { return failed_; }
  /// True when the last read failed because a float was not finite.
  bool SawNonFinite() const { return nonFinite_; }

 private:
  bool Take(std::size_t n, const std::uint8_t*& out);
  std::nullopt_t Fail() {
    failed_ = true;
    return std::nullopt;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool failed_ = false;
  bool nonFinite_ = false;
};

}  // namespace engine
