/*
 * Makes password hash texts with libsodium, reads stored ones back and checks passwords against
 * them. An empty text stands for an open match throughout. Hashing and checking need SodiumReady
 * first, so a failed start gives no hash and no match.
 */
#include "MatchPassword.h"

#include <sodium.h>

namespace relayd {
namespace {

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

PasswordCost PasswordCost::Interactive() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordCost PasswordCost::Least() {
  return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

std::optional<MatchPassword> MatchPassword::Hash(std::string_view password, PasswordCost cost) {
  MatchPassword hash;
  if (password.empty()) return hash;
  char text[crypto_pwhash_STRBYTES];
  if (!SodiumReady() || crypto_pwhash_str(text, password.data(), password.size(), cost.operations,
                                          cost.memoryBytes) != 0)
    return std::nullopt;
  hash.text_ = text;
  return hash;
}

std::optional<MatchPassword> MatchPassword::FromText(std::string_view text, PasswordCost cost) {
  MatchPassword hash;
  if (text.empty()) return hash;
  // The size limit counts the closing NUL. An embedded NUL would make libsodium read a shorter
  // text than the one kept.
  if (text.size() >= crypto_pwhash_STRBYTES || text.find('\0') != std::string_view::npos ||
      !SodiumReady())
    return std::nullopt;
  hash.text_ = text;
  // The result is 1 for another cost and -1 for a malformed text; both are refused.
  if (crypto_pwhash_str_needs_rehash(hash.text_.c_str(), cost.operations, cost.memoryBytes) != 0)
    return std::nullopt;
  return hash;
}

bool MatchPassword::Matches(std::string_view password) const {
  // No hash is computed here: open with "" is true, open with "x" or locked with "" is false.
  if (!CheckCostsAHash(password)) return empty() && password.empty();
  return SodiumReady() &&
         crypto_pwhash_str_verify(text_.c_str(), password.data(), password.size()) == 0;
}

}  // namespace relayd
