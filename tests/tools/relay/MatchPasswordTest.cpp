#include "MatchPassword.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace relayd;

const PasswordCost kCheap = PasswordCost::Least();

TEST(MatchPassword, OnlyTheRightPasswordOpensItAndTheTextNeverHoldsIt) {
  MatchPassword h = *MatchPassword::Hash("open sesame", kCheap);
  EXPECT_FALSE(h.empty());
  EXPECT_TRUE(h.Matches("open sesame"));
  for (const char* wrong : {"", "open sesamE", "open sesame ", "open"})
    EXPECT_FALSE(h.Matches(wrong)) << wrong;
  EXPECT_EQ(h.Text().find("sesame"), std::string::npos);
  EXPECT_NE(MatchPassword::Hash("open sesame", kCheap)->Text(), h.Text())
      << "every hash has its own salt";

  auto back = MatchPassword::FromText(h.Text(), kCheap);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->Matches("open sesame"));
  EXPECT_FALSE(back->Matches("x"));

  MatchPassword none = *MatchPassword::Hash("", kCheap);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.Text(), "");
  EXPECT_TRUE(none.Matches(""));
  EXPECT_FALSE(none.Matches("anything"));
  EXPECT_FALSE(none.CheckCostsAHash("anything")) << "an open match needs no hash to refuse";
  EXPECT_FALSE(h.CheckCostsAHash("")) << "nor a locked one to refuse no password";
  EXPECT_TRUE(MatchPassword::FromText("", kCheap)->empty());
}

TEST(MatchPassword, TextsOfAnotherSchemeOrCostOrMalformedAreRefused) {
  const std::string ours = MatchPassword::Hash("pw", kCheap)->Text();
  const std::string refused[] = {
      // salt and digest in hex: how the relay kept passwords before (its own PBKDF2)
      "000102030405060708090a0b0c0d0e0f"
      "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a",
      ours.substr(0, ours.rfind('$')),  // no hash after the salt
      ours + std::string(1, '\0') + "x",
      std::string(200, '$'),
      "$argon2id$v=19$m=4194304,t=2,p=1$PScY0Hqsi16h8jFMrplQVg$"
      "UOs8wxHcA7BqRdf8OBkm89FqLYKJ/YHTJIKrEHEvcC8",  // a check that would take 4 GiB
  };
  for (const std::string& text : refused)
    EXPECT_FALSE(MatchPassword::FromText(text, kCheap)) << text;
  EXPECT_FALSE(MatchPassword::FromText(ours)) << "made at another cost than the relay's";
}

TEST(MatchPassword, TheRelayHashesAtLibsodiumsInteractiveCost) {
  MatchPassword h = *MatchPassword::Hash("pw");
  EXPECT_EQ(h.Text().rfind("$argon2id$v=19$m=65536,t=2,p=1$", 0), 0u) << h.Text();
  ASSERT_TRUE(MatchPassword::FromText(h.Text()));
  EXPECT_TRUE(MatchPassword::FromText(h.Text())->Matches("pw"));
}

}  // namespace
