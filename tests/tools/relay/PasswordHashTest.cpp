/*
 * Checks the hash functions against known digests, then the password type built for storing and
 * comparing. Hex and Bytes only convert between raw bytes and text for the comparisons. The second
 * test follows a hash from Make through Text and back through FromText, and covers the empty
 * password and damaged text.
 */
#include "PasswordHash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace relayd;

std::string Hex(const PasswordHash::Digest& d) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  // High half first: 0x1f gives 1 and then 15, written "1f".
  for (auto b : d) s += {digits[b >> 4], digits[b & 15]};
  return s;
}

// Only a view: the text has to outlive the span.
std::span<const std::uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(PasswordHash, Sha256AndPbkdf2GiveThePublishedValues) {
  struct Case {
    std::string message, digest;
  };
  // SHA-256 works in 64-byte blocks and adds at least one padding byte and an 8-byte length. 56 +
  // 1 + 8 = 65 therefore spills into a second block, and 1000 bytes take sixteen.
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the first block's tail
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Hex(Sha256(Bytes(c.message))), c.digest) << c.message.size();
  EXPECT_EQ(Hex(Pbkdf2Sha256("password", Bytes("salt"), 1)),
            "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
  // One round above checks a single pass; 4096 rounds also check how each round feeds the next.
  EXPECT_EQ(Hex(Pbkdf2Sha256("password", Bytes("salt"), 4096)),
            "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
}

TEST(PasswordHash, OnlyTheRightPasswordMatchesAndTheTextNeverHoldsIt) {
  PasswordHash h = PasswordHash::Make("open sesame");
  EXPECT_FALSE(h.empty());
  EXPECT_TRUE(h.Matches("open sesame"));
  for (const char* wrong : {"", "open sesamE", "open sesame ", "open"})
    EXPECT_FALSE(h.Matches(wrong));
  EXPECT_EQ(h.Text().find("sesame"), std::string::npos);
  EXPECT_NE(PasswordHash::Make("open sesame").Text(), h.Text()) << "every hash has its own salt";

  PasswordHash back = PasswordHash::FromText(h.Text());
  EXPECT_TRUE(back.Matches("open sesame"));
  EXPECT_FALSE(back.Matches("x"));

  PasswordHash none = PasswordHash::Make("");
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(none.Matches(""));
  EXPECT_FALSE(none.Matches("anything"));
  // Too short, one character short, one too long, and the right length without a hex digit: each
  // must give an empty hash.
  for (std::string bad :
       {std::string("zz"), h.Text().substr(1), h.Text() + "0", std::string(h.Text().size(), 'g')})
    EXPECT_TRUE(PasswordHash::FromText(bad).empty()) << bad;
}

}  // namespace
