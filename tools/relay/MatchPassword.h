#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace relayd {

/// What one password hash costs: libsodium's operations and memory limits. The relay hashes at
/// this cost and takes a stored hash made at this cost only.
struct PasswordCost {
  unsigned long long operations = 0;
  std::size_t memoryBytes = 0;
  bool operator==(const PasswordCost&) const = default;

  /// libsodium's interactive limits (about 56 ms and 64 MiB a hash): what the relay uses.
  static PasswordCost Interactive();
  /// libsodium's least limits: next to no protection, for tests of the hash alone.
  static PasswordCost Least();
};

/// A match password as the relay keeps it: libsodium's password hash (Argon2id, its random salt
/// and its cost in one text), never the password itself. An empty password keeps nothing and
/// costs no hash: the match is open to anyone who knows its id.
///
/// Hashing and checking take tens of milliseconds and megabytes by design, so they never run on
/// a thread that forwards packets (see `PasswordWorker`).
class MatchPassword {
 public:
  MatchPassword() = default;
  /// Nothing when libsodium cannot have the memory.
  static std::optional<MatchPassword> Hash(std::string_view password,
                                           PasswordCost cost = PasswordCost::Interactive());
  /// From the text `Text()` wrote; nothing for any other: a hash of another scheme (the relay's
  /// own PBKDF2 of old among them) or of another cost, or a malformed one. The cost must be
  /// ours: a stored text names the memory its check takes.
  static std::optional<MatchPassword> FromText(std::string_view text,
                                               PasswordCost cost = PasswordCost::Interactive());

  bool empty() const { return text_.empty(); }
  /// Whether `password` opens it. Without a hash: an open match takes only the empty password,
  /// a locked one never takes it.
  bool Matches(std::string_view password) const;
  /// Whether `Matches(password)` costs a hash (a locked match and a password to try).
  bool CheckCostsAHash(std::string_view password) const { return !empty() && !password.empty(); }
  /// "" for an open match, for a shared directory.
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace relayd
