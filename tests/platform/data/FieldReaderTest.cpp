/*
 * Reads a small record from JSON through FieldReader and checks both the values and the wording of
 * each complaint. Rules::Read asks for its keys one by one; the reader notes missing, mistyped and
 * out-of-range values, and also keys nobody asked for. ReadData returns a record only when there
 * were no problems, and otherwise logs them. Most fault cases are the good text with one piece
 * replaced, so a case differs from a valid file in one place.
 */
#include "platform/data/FieldReader.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace {

using engine::DataProblems;
using engine::FieldReader;

// A small authored record: every kind of field, a nested object and a list of entries.
struct Rules {
  std::string name;
  float speed = 0.0f;
  int laps = 0;
  bool night = false;
  std::string theme;
  std::vector<std::string> tags;
  float gravity = 0.0f;
  std::vector<std::string> teamIds;

  static Rules Read(FieldReader& data) {
    Rules rules;
    rules.name = data.String("name");
    rules.speed = data.Float("speed");
    rules.laps = data.Int("laps");
    rules.night = data.Bool("night");
    rules.theme = data.OptionalString("theme", "plain");
    rules.tags = data.Strings("tags");
    // Problems found inside the callback carry the path, so a missing key here is reported as
    // "world: key "gravity" is missing".
    data.Object("world", [&](FieldReader& world) { rules.gravity = world.Float("gravity"); });
    // The second argument names the key whose value labels an entry in messages, as in teams[1]
    // "blue". An entry without that key is named by its index alone, as in teams[0].
    data.Objects("teams", "id", [&](FieldReader& team) {
      rules.teamIds.push_back(team.String("id"));
      // The value is dropped, but the call is still needed: it makes "size" a known key and has
      // its type checked. Without it the good file would be refused for an unknown key.
      team.OptionalInt("size", 11);
    });
    return rules;
  }
};

const char* GOOD = R"({"name": "Cup", "speed": 2.5, "laps": 3, "night": false, "tags": ["a", "b"],
  "world": {"gravity": 9.81}, "teams": [{"id": "red"}, {"id": "blue", "size": 7}]})";

std::optional<Rules> Read(const std::string& text) {
  auto document = engine::ParseData(text);
  EXPECT_TRUE(document) << document.error;
  // If parsing failed, the expectation above has already recorded it, and an empty value stands in
  // so that root is not read.
  return engine::ReadData<Rules>(document ? *document.root : engine::DataValue(), "data/cup.json",
                                 &Rules::Read);
}

// The good file with one piece of text replaced.
std::string GoodWith(const std::string& from, const std::string& to) {
  // Only the first match is replaced. A text that does not occur is recorded as a failure, and
  // string::replace then throws because npos is past the end.
  std::string text = GOOD;
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(FieldReader, ReadsEveryFieldByNameAndLeavesOutOnlyOptionalOnes) {
  engine::Log::ClearRecent();
  std::optional<Rules> rules = Read(GOOD);
  ASSERT_TRUE(rules.has_value());
  EXPECT_EQ(rules->name, "Cup");
  EXPECT_FLOAT_EQ(rules->speed, 2.5f);
  EXPECT_EQ(rules->laps, 3);
  EXPECT_FALSE(rules->night);
  EXPECT_EQ(rules->theme, "plain") << "an optional key left out reads as its fallback";
  EXPECT_EQ(rules->tags, (std::vector<std::string>{"a", "b"}));
  EXPECT_FLOAT_EQ(rules->gravity, 9.81f);
  EXPECT_EQ(rules->teamIds, (std::vector<std::string>{"red", "blue"}));
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // log.
  EXPECT_TRUE(engine::Log::Recent().empty()) << engine::Log::Recent().front();
}

// Each fault drops the whole file, with one log line naming the file, the entry and the key.
TEST(FieldReader, EachFaultIsOneLineNamingFileEntryAndKey) {
  struct Case {
    std::string text;
    std::string line;
  };
  // A renamed key gives two lines, one for the missing name and one for the unknown name, so that
  // edit appears twice, once for each. 1e12 is whole but does not fit an int, and gets the same
  // message as 2.5. 1e60 is beyond the largest float, about 3.4e38. The "teams" row opens an extra
  // brace, so a closing one is added at the end to keep the text valid JSON.
  const Case cases[] = {
      {GoodWith(R"("laps": 3, )", ""), R"(data/cup.json: key "laps" is missing)"},
      {GoodWith(R"("laps")", R"("lapz")"), R"(data/cup.json: key "laps" is missing)"},
      {GoodWith(R"("laps")", R"("lapz")"),
       R"(data/cup.json: key "lapz" is not a key this file has (misspelt?))"},
      {GoodWith(R"("speed": 2.5)", R"("speed": "2.5")"),
       R"(data/cup.json: key "speed" should be a number but is a string)"},
      {GoodWith(R"("night": false)", R"("night": 0)"),
       R"(data/cup.json: key "night" should be true or false but is a number)"},
      {GoodWith(R"("name": "Cup")", R"("name": null)"),
       R"(data/cup.json: key "name" should be a string but is null)"},
      {GoodWith(R"("laps": 3)", R"("laps": 2.5)"),
       R"(data/cup.json: key "laps" should be a whole number)"},
      {GoodWith(R"("laps": 3)", R"("laps": 1e12)"),
       R"(data/cup.json: key "laps" should be a whole number)"},
      {GoodWith(R"("speed": 2.5)", R"("speed": 1e60)"),
       R"(data/cup.json: key "speed" is out of range)"},
      {GoodWith(R"("night": false, )", R"("night": false, "theme": 4, )"),
       R"(data/cup.json: key "theme" should be a string but is a number)"},
      {GoodWith(R"(["a", "b"])", R"(["a", 2])"),
       R"(data/cup.json: key "tags" [1] should be a string but is a number)"},
      {GoodWith(R"("gravity": 9.81)", R"("gravty": 9.81)"),
       R"(data/cup.json: world: key "gravity" is missing)"},
      {GoodWith(R"({"id": "blue", "size": 7})", R"({"id": "blue", "size": "7"})"),
       R"(data/cup.json: teams[1] "blue": key "size" should be a number but is a string)"},
      {GoodWith(R"({"id": "blue", "size": 7})", R"({"id": "blue", "sise": 7})"),
       R"(data/cup.json: teams[1] "blue": key "sise" is not a key this file has (misspelt?))"},
      {GoodWith(R"({"id": "red"})", R"({"name": "red"})"),
       R"(data/cup.json: teams[0]: key "id" is missing)"},
      {GoodWith(R"({"id": "red"})", R"("red")"),
       R"(data/cup.json: teams[0] should be an object but is a string)"},
      {GoodWith(R"("teams": [)", R"("teams": {"x": [)") + "}",
       R"(data/cup.json: key "teams" should be a list but is an object)"},
      {"[1, 2]", "data/cup.json: the file should hold one object {...}"},
  };
  for (const Case& c : cases) {
    // Without this, a line left by an earlier case could satisfy the search below.
    engine::Log::ClearRecent();
    EXPECT_FALSE(Read(c.text).has_value()) << c.text;
    const auto& lines = engine::Log::Recent();
    EXPECT_NE(
        std::find_if(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(c.line) != std::string::npos; }),
        lines.end())
        << "expected the line: " << c.line << "\nfor: " << c.text;
  }
}

TEST(FieldReader, EveryProblemOfAFileIsReportedNotOnlyTheFirst) {
  DataProblems problems;
  auto document = engine::ParseData(R"({"speed": "fast", "lap": 1, "extra": true})");
  ASSERT_TRUE(document);
  {
    // Unread keys can be known only once reading is over, so they are reported when the reader is
    // destroyed. The inner block ends its life before problems is compared.
    FieldReader reader(*document.root, "data/cup.json", "", problems);
    reader.Float("speed");
    reader.Int("laps");
  }
  // "lap" appears as an unknown key and "laps" as a missing one: the reader does not match near
  // names, and a fault in one key does not stop the next from being read.
  EXPECT_EQ(problems, (DataProblems{
                          R"(data/cup.json: key "speed" should be a number but is a string)",
                          R"(data/cup.json: key "laps" is missing)",
                          R"(data/cup.json: key "extra" is not a key this file has (misspelt?))",
                          R"(data/cup.json: key "lap" is not a key this file has (misspelt?))",
                      }));
}

TEST(FieldReader, AMissingOrBrokenFileIsNone) {
  engine::Log::ClearRecent();
  // A file that cannot be loaded gives the same empty result as one with bad fields, so only the
  // log tells them apart.
  EXPECT_FALSE(engine::ReadDataFile<Rules>("data/no-such-file.json", &Rules::Read).has_value());
  ASSERT_FALSE(engine::Log::Recent().empty());
  EXPECT_NE(engine::Log::Recent().back().find("no-such-file.json"), std::string::npos);
}

}  // namespace
