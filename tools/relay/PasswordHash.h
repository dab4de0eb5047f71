#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace relayd {

/// A match password as the relay keeps it: a random salt and a slow salted hash
/// (PBKDF2-HMAC-SHA256), never the text itself. An empty password keeps nothing: the match is
/// open to anyone who knows its id.
class PasswordHash {
 public:
  static constexpr int kIterations = 4096;
  using Salt = std::array<std::uint8_t, 16>;
  using Digest = std::array<std::uint8_t, 32>;

  PasswordHash() = default;
  /// Hashes `password` with a fresh random salt.
  static PasswordHash Make(std::string_view password);
  /// From the text form `Text()` wrote; an empty or malformed text gives the empty hash.
  static PasswordHash FromText(std::string_view text);

  bool empty() const { return !set_; }
  /// Constant-time: the time taken does not tell how much of a guess was right.
  bool Matches(std::string_view password) const;
  /// Salt and digest as hex ("" for the empty hash), for a shared directory.
  std::string Text() const;

 private:
  static Digest Derive(const Salt& salt, std::string_view password);
  bool set_ = false;
  Salt salt_{};
  Digest digest_{};
};

/// SHA-256 of one message (the building block of the hash above).
PasswordHash::Digest Sha256(std::span<const std::uint8_t> message);

/// PBKDF2-HMAC-SHA256 with one 32-byte output block.
PasswordHash::Digest Pbkdf2Sha256(std::string_view password, std::span<const std::uint8_t> salt,
                                  int iterations);

/// Equal-length byte ranges compared without an early exit.
bool ConstantTimeEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

}  // namespace relayd
