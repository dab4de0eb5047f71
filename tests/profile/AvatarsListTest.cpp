#include "profile/AvatarsList.h"

#include <gtest/gtest.h>

namespace {

TEST(AvatarsList, FindsAvatarsByExactIdAndKeepsTheSpecialOnes) {
  auto document = engine::ParseData(R"({"collectionName": "Avatars",
      "avatars": [{"avatarId": "fox", "avatarName": "Fox", "avatarSprite": "avatars/fox.svg", "price": 0},
                  {"avatarId": "Fox", "avatarName": "Big fox"},
                  {"avatarId": "fox", "avatarName": "Second fox"}],
      "defaultAvatar": {"avatarId": "fox", "avatarName": "Fox"},
      "botAvatar": {"avatarId": "bot", "avatarName": "Computer", "avatarSprite": "avatars/bot.svg"}})");
  ASSERT_TRUE(document) << document.error;
  AvatarsList list = AvatarsList::FromData(*document.root);
  EXPECT_EQ(list.CollectionName(), "Avatars");
  ASSERT_EQ(list.Avatars().size(), 3u);
  EXPECT_EQ(list.Avatars()[0].AvatarSprite(), "avatars/fox.svg");

  struct Case {
    const char* id;
    int index;
  };
  for (const Case& c :
       {Case{"fox", 0}, Case{"Fox", 1}, Case{"FOX", -1}, Case{"bot", -1}, Case{"", -1}}) {
    EXPECT_EQ(list.GetAvatarIndex(c.id), c.index) << c.id;
    EXPECT_EQ(list.GetAvatar(c.id).has_value(), c.index >= 0) << c.id;
  }
  EXPECT_EQ(list.GetAvatar("fox")->AvatarName(), "Fox");
  EXPECT_EQ(list.DefaultAvatar().AvatarId(), "fox");
  EXPECT_EQ(list.BotAvatar().AvatarName(), "Computer");
}

}  // namespace
