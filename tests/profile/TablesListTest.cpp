#include "profile/TablesList.h"

#include <gtest/gtest.h>

namespace {

TEST(TablesList, ReadsTheCatalogueAndFindsTablesByExactId) {
  auto document = engine::ParseData(R"({"collectionName": "Tables", "tables": [
      {"tableId": "green", "tableName": "Green", "tableSprite": "tables/g.svg",
       "thumbnailSprite": "tables/g_thumb.svg", "price": 0},
      {"tableId": "Green", "tableName": "Other green", "price": 500},
      {"tableId": "green", "tableName": "Shadowed"}]})");
  ASSERT_TRUE(document) << document.error;
  TablesList list = TablesList::FromData(*document.root);
  EXPECT_EQ(list.CollectionName(), "Tables");
  ASSERT_EQ(list.Tables().size(), 3u);
  EXPECT_EQ(list.Tables()[0].TableSprite(), "tables/g.svg");
  EXPECT_EQ(list.Tables()[0].ThumbnailSprite(), "tables/g_thumb.svg");

  EXPECT_EQ(list.GetTable("green")->TableName(), "Green") << "the first match wins";
  EXPECT_EQ(list.GetTable("Green")->Price(), 500.0f);
  EXPECT_FALSE(list.GetTable("GREEN").has_value());
  EXPECT_FALSE(list.GetTable("").has_value());
}

TEST(TablesList, AMissingFileIsNoneNotACrash) {
  EXPECT_FALSE(TablesList::Load("data/missing-tables.json").has_value());
}

}  // namespace
