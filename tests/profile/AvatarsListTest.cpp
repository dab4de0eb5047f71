/*
 * Builds small avatar catalogues as JSON text, parses them with the engine's data reader and hands
 * the root to AvatarsList. One test checks lookup by id and the two special avatars, the other the
 * log line left when a special avatar is refused.
 */
#include "profile/AvatarsList.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace {

std::string Avatar(const std::string& id, const std::string& name) {
  return R"({"avatarId": ")" + id + R"(", "avatarName": ")" + name +
         R"(", "avatarSprite": "avatars/)" + id + R"(.svg", "price": 0})";
}

// `botAvatar` is spliced in as raw JSON, so a caller can pass an entry with a key left out. The
// list repeats the id "fox" on purpose.
std::optional<AvatarsList> ParseAvatars(const std::string& botAvatar) {
  auto document = engine::ParseData(R"({"collectionName": "Avatars", "avatars": [)" +
                                    Avatar("fox", "Fox") + "," + Avatar("Fox", "Big fox") + "," +
                                    Avatar("fox", "Second fox") + R"(], "defaultAvatar": )" +
                                    Avatar("fox", "Fox") + R"(, "botAvatar": )" + botAvatar + "}");
  EXPECT_TRUE(document) << document.error;
  return AvatarsList::FromData(*document.root);
}

TEST(AvatarsList, FindsAvatarsByExactIdAndKeepsTheSpecialOnes) {
  std::optional<AvatarsList> list = ParseAvatars(Avatar("bot", "Computer"));
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(list->CollectionName(), "Avatars");
  ASSERT_EQ(list->Avatars().size(), 3u);
  EXPECT_EQ(list->Avatars()[0].AvatarSprite(), "avatars/fox.svg");

  struct Case {
    const char* id;
    int index;
  };
  // "fox" is at 0 and 2, and the first wins. "bot" gives -1 because the special avatars are not
  // part of the list.
  for (const Case& c :
       {Case{"fox", 0}, Case{"Fox", 1}, Case{"FOX", -1}, Case{"bot", -1}, Case{"", -1}}) {
    EXPECT_EQ(list->GetAvatarIndex(c.id), c.index) << c.id;
    EXPECT_EQ(list->GetAvatar(c.id).has_value(), c.index >= 0) << c.id;
  }
  EXPECT_EQ(list->GetAvatar("fox")->AvatarName(), "Fox");
  EXPECT_EQ(list->DefaultAvatar().AvatarId(), "fox");
  EXPECT_EQ(list->BotAvatar().AvatarName(), "Computer");
}

TEST(AvatarsList, AFaultInASpecialAvatarIsNamedByItsKey) {
  // Emptied first, so that the last line read below comes from this parse.
  engine::Log::ClearRecent();
  EXPECT_FALSE(
      ParseAvatars(R"({"avatarId": "bot", "avatarName": "Computer", "price": 0})").has_value());
  ASSERT_FALSE(engine::Log::Recent().empty());
  EXPECT_NE(engine::Log::Recent().back().find(
                R"(data/avatars.json: botAvatar: key "avatarSprite" is missing)"),
            std::string::npos)
      << engine::Log::Recent().back();
}

}  // namespace
