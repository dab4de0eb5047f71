/*
 * Parses table catalogues from JSON text built in memory, then checks lookup by id, duplicate ids,
 * and that one incomplete entry or an absent file yields no list at all.
 */
#include "profile/TablesList.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace {

// Id and name go in unescaped, so they must hold no quotes or backslashes.
std::string Table(const std::string& id, const std::string& name, int price) {
  return R"({"tableId": ")" + id + R"(", "tableName": ")" + name +
         R"(", "tableSprite": "tables/g.svg", "thumbnailSprite": "tables/g_thumb.svg", "price": )" +
         std::to_string(price) + "}";
}

// The caller joins the entries with commas itself, so a test can slip in an incomplete one.
std::optional<TablesList> ParseTables(const std::string& tables) {
  auto document = engine::ParseData(R"({"collectionName": "Tables", "tables": [)" + tables + "]}");
  EXPECT_TRUE(document) << document.error;
  return TablesList::FromData(*document.root);
}

TEST(TablesList, ReadsTheCatalogueAndFindsTablesByExactId) {
  std::optional<TablesList> list =
      ParseTables(Table("green", "Green", 0) + "," + Table("Green", "Other green", 500) + "," +
                  Table("green", "Shadowed", 0));
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(list->CollectionName(), "Tables");
  // The second "green" stays in the list; only the lookup by id passes over it.
  ASSERT_EQ(list->Tables().size(), 3u);
  EXPECT_EQ(list->Tables()[0].TableSprite(), "tables/g.svg");
  EXPECT_EQ(list->Tables()[0].ThumbnailSprite(), "tables/g_thumb.svg");

  EXPECT_EQ(list->GetTable("green")->TableName(), "Green") << "the first match wins";
  EXPECT_EQ(list->GetTable("Green")->Price(), 500.0f);
  EXPECT_FALSE(list->GetTable("GREEN").has_value());
  EXPECT_FALSE(list->GetTable("").has_value());
}

TEST(TablesList, ATableWithoutItsThumbnailLeavesTheCatalogueUnread) {
  // Emptied first, so the last line read below comes from this parse.
  engine::Log::ClearRecent();
  EXPECT_FALSE(
      ParseTables(Table("green", "Green", 0) + R"(, {"tableId": "blue", "tableName": "Blue",
            "tableSprite": "tables/b.svg", "price": 0})")
          .has_value());
  ASSERT_FALSE(engine::Log::Recent().empty());
  // The index counts from 0: "green" is tables[0], so the faulty "blue" is tables[1].
  EXPECT_NE(engine::Log::Recent().back().find(
                R"(data/tables.json: tables[1] "blue": key "thumbnailSprite" is missing)"),
            std::string::npos)
      << engine::Log::Recent().back();
}

TEST(TablesList, AMissingFileIsNoneNotACrash) {
  EXPECT_FALSE(TablesList::Load("data/missing-tables.json").has_value());
}

}  // namespace
