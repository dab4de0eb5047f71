/*
 * Parses JSON text and reads it back through the lenient getters, which answer with a fallback
 * instead of failing. Errors show only at the document level: a failed parse or load makes the
 * document false and fills its error text, so that is checked before root is used.
 */
#include "platform/data/JsonData.h"

#include <gtest/gtest.h>

namespace {

using engine::ParseData;

TEST(JsonData, ReadsNestedValuesInFileOrder) {
  auto document = ParseData(R"({"name": "Cues", "max": 12.5, "count": 3, "on": true,
                                "items": [{"id": "a"}, {"id": "b"}, {"id": "c"}]})");
  ASSERT_TRUE(document) << document.error;
  const auto& root = *document.root;
  EXPECT_EQ(root.GetString("name"), "Cues");
  EXPECT_FLOAT_EQ(root.GetFloat("max"), 12.5f);
  EXPECT_EQ(root.GetInt("count"), 3);
  EXPECT_TRUE(root.GetBool("on"));
  ASSERT_EQ(root["items"].Items().size(), 3u);
  EXPECT_EQ(root["items"].Items()[0].GetString("id"), "a");
  EXPECT_EQ(root["items"].Items()[2].GetString("id"), "c");
}

TEST(JsonData, MissingOrMistypedMembersReadTheirFallback) {
  auto document = ParseData(R"({"text": "x", "number": 4, "list": [1], "huge": 1e300})");
  ASSERT_TRUE(document);
  const auto& root = *document.root;
  EXPECT_EQ(root.GetString("absent", "fb"), "fb");
  // The key exists but holds the number 4, which is not turned into the text "4".
  EXPECT_EQ(root.GetString("number", "fb"), "fb");
  EXPECT_EQ(root.GetFloat("text", 9.0f), 9.0f);
  // 1e300 is a valid number but far outside int, so the fallback is returned and not a clamped
  // value.
  EXPECT_EQ(root.GetInt("huge", -5), -5);
  EXPECT_TRUE(root["list"]["member"].IsNull());
  EXPECT_TRUE(root["text"].Items().empty());
  // Looking up a member of a null value gives null again, so a long path can be followed without
  // checking each step.
  EXPECT_TRUE(root["absent"]["deeper"]["still"].IsNull());
}

TEST(JsonData, BrokenTextIsAnErrorNotACrash) {
  // The inputs are empty text, an unclosed object, a key without a value, an unclosed list and a
  // literal cut short.
  for (const char* text : {"", "{", "{\"a\": }", "[1, 2", "nul"}) {
    auto document = ParseData(text);
    EXPECT_FALSE(document) << text;
    EXPECT_FALSE(document.error.empty()) << text;
  }
}

TEST(JsonData, AMissingAssetNamesTheFile) {
  auto document = engine::LoadAssetData("data/no-such-file.json");
  EXPECT_FALSE(document);
  EXPECT_NE(document.error.find("no-such-file.json"), std::string::npos);
}

}  // namespace
