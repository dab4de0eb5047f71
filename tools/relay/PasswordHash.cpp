/*
 * Turns a match password into a random salt and a slow digest, checks guesses against them and
 * converts both to and from hex. The layers build on each other: Compress mixes one 64-byte block,
 * Sha256 pads a message and feeds it the blocks, Hmac calls Sha256, and Pbkdf2Sha256 repeats Hmac.
 * Make and Matches both go through Derive, so a guess is hashed with the stored salt and the same
 * iteration count. That count is not part of the text form, so changing kIterations makes digests
 * already written stop matching.
 */
#include "PasswordHash.h"

#include <cstring>
#include <vector>

#include "SecureRandom.h"

namespace relayd {
namespace {

// The round constants SHA-256 prescribes; changing one gives digests that no other implementation
// reproduces.
constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n has to stay between 1 and 31, because shifting a 32-bit value by 32 is undefined.
std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

void Compress(std::uint32_t state[8], const std::uint8_t block[64]) {
  std::uint32_t w[64];
  // The words are put together big-endian by shifts, so the result does not depend on the
  // machine's byte order.
  for (int i = 0; i < 16; ++i)
    w[i] = std::uint32_t(block[4 * i]) << 24 | std::uint32_t(block[4 * i + 1]) << 16 |
           std::uint32_t(block[4 * i + 2]) << 8 | block[4 * i + 3];
  for (int i = 16; i < 64; ++i) {
    std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
  for (int i = 0; i < 64; ++i) {
    std::uint32_t t1 =
        h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
    std::uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // Adding onto the old state instead of replacing it chains this block to the ones before it; the
  // sums wrap at 32 bits, as the algorithm expects.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
  state[5] += f;
  state[6] += g;
  state[7] += h;
}

using Bytes = std::vector<std::uint8_t>;

PasswordHash::Digest Hmac(std::span<const std::uint8_t> key, std::span<const std::uint8_t> msg) {
  std::uint8_t block[64] = {};
  // HMAC wants a key of exactly one block. A longer one is replaced by its 32-byte digest, a
  // shorter one is filled up by the zeros already in block, and an empty one skips the copy, since
  // its data pointer may be null.
  if (key.size() > 64) {
    auto k = Sha256(key);
    std::memcpy(block, k.data(), k.size());
  } else if (!key.empty()) {
    std::memcpy(block, key.data(), key.size());
  }
  Bytes inner(64 + msg.size()), outer(64 + 32);
  for (int i = 0; i < 64; ++i) {
    inner[i] = block[i] ^ 0x36;
    outer[i] = block[i] ^ 0x5c;
  }
  std::copy(msg.begin(), msg.end(), inner.begin() + 64);
  auto innerDigest = Sha256(inner);
  std::copy(innerDigest.begin(), innerDigest.end(), outer.begin() + 64);
  return Sha256(outer);
}

// Takes lowercase digits only, which is what ToHex writes; 'A' gives -1 and makes FromHex fail.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

template <std::size_t N>
bool FromHex(std::string_view text, std::array<std::uint8_t, N>& out) {
  if (text.size() != 2 * N) return false;
  for (std::size_t i = 0; i < N; ++i) {
    int hi = HexValue(text[2 * i]), lo = HexValue(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return true;
}

template <std::size_t N>
std::string ToHex(const std::array<std::uint8_t, N>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (std::uint8_t b : bytes) {
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

}  // namespace

PasswordHash::Digest Sha256(std::span<const std::uint8_t> message) {
  std::uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::size_t full = message.size() / 64;
  for (std::size_t i = 0; i < full; ++i) Compress(state, message.data() + 64 * i);
  std::uint8_t tail[128] = {};
  std::size_t rest = message.size() - 64 * full;
  if (rest) std::memcpy(tail, message.data() + 64 * full, rest);
  tail[rest] = 0x80;
  // The padding needs the 0x80 byte and an 8-byte length: 55 leftover bytes make 64 and fit one
  // block, while 56 make 65 and need a second.
  std::size_t tailBlocks = rest + 9 > 64 ? 2 : 1;
  std::uint64_t bits = std::uint64_t(message.size()) * 8;
  // The length in bits fills the last eight bytes of the final block, most significant byte first.
  for (int i = 0; i < 8; ++i)
    tail[tailBlocks * 64 - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
  for (std::size_t i = 0; i < tailBlocks; ++i) Compress(state, tail + 64 * i);
  PasswordHash::Digest out;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 4; ++j)
      out[4 * i + j] = static_cast<std::uint8_t>(state[i] >> (24 - 8 * j));
  return out;
}

bool ConstantTimeEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  if (a.size() != b.size()) return false;
  std::uint8_t diff = 0;
  // Differences are gathered with OR, so no branch depends on where the bytes differ.
  for (std::size_t i = 0; i < a.size(); ++i) diff |= a[i] ^ b[i];
  return diff == 0;
}

PasswordHash::Digest Pbkdf2Sha256(std::string_view password, std::span<const std::uint8_t> salt,
                                  int iterations) {
  // One output block: U1 = HMAC(password, salt || 1), Ui = HMAC(password, Ui-1), XORed.
  std::span<const std::uint8_t> key(reinterpret_cast<const std::uint8_t*>(password.data()),
                                    password.size());
  Bytes first(salt.begin(), salt.end());
  first.insert(first.end(), {0, 0, 0, 1});
  PasswordHash::Digest u = Hmac(key, first);
  PasswordHash::Digest result = u;
  // The first round is already in result, so the loop adds iterations - 1 more; a count of 1 or
  // less still gives one round.
  for (int i = 1; i < iterations; ++i) {
    u = Hmac(key, u);
    for (std::size_t j = 0; j < result.size(); ++j) result[j] ^= u[j];
  }
  return result;
}

PasswordHash::Digest PasswordHash::Derive(const Salt& salt, std::string_view password) {
  return Pbkdf2Sha256(password, salt, kIterations);
}

PasswordHash PasswordHash::Make(std::string_view password) {
  PasswordHash h;
  if (password.empty()) return h;
  // The salt has to be filled before Derive reads it; being random, it gives equal passwords
  // different digests.
  SecureRandomBytes(h.salt_.data(), h.salt_.size());
  h.digest_ = Derive(h.salt_, password);
  h.set_ = true;
  return h;
}

PasswordHash PasswordHash::FromText(std::string_view text) {
  PasswordHash h;
  // Two hex characters per byte: (16 + 32) * 2 = 96, of which the first 32 are the salt.
  if (text.size() != 2 * (sizeof(Salt) + sizeof(Digest))) return h;
  // A failed decode may already have filled part of h, so a fresh empty hash is returned in its
  // place.
  if (!FromHex(text.substr(0, 2 * sizeof(Salt)), h.salt_) ||
      !FromHex(text.substr(2 * sizeof(Salt)), h.digest_))
    return PasswordHash();
  h.set_ = true;
  return h;
}

bool PasswordHash::Matches(std::string_view password) const {
  // An open match accepts only the empty password; any other text sent for it is refused.
  if (!set_) return password.empty();
  Digest d = Derive(salt_, password);
  return ConstantTimeEqual(d, digest_);
}

std::string PasswordHash::Text() const { return set_ ? ToHex(salt_) + ToHex(digest_) : ""; }

}  // namespace relayd
