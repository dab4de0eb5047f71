// Values the strict reading once let through although the game cannot use them: each file is
// refused whole with a line that names the file, the entry and the key and says what is wrong.
// Every case is the shipped file with one fault put in (or, for an empty list or a nesting
// bomb, a file of its own).
#include <gtest/gtest.h>

#include <functional>

#include "cricket/BallDataFile.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/data/FieldReader.h"
#include "profile/AvatarsList.h"
#include "profile/CuesList.h"
#include "profile/InAppProductsList.h"
#include "profile/TablesList.h"
#include "screens/Startup.h"

namespace {

// Reads `text` as the game reads `file`; answers whether it was taken.
bool ReadAs(const std::string& file, const std::string& text) {
  if (file == "data/cricket_balls.json") {
    const cricket::BallDataFile data = cricket::BallDataFile::Parse(text);
    if (!data.error.empty()) engine::Log::Error(file + ": " + data.error);
    return data.error.empty();
  }
  if (file == "data/startup.json") return Startup().ApplySettings(text, file);
  const engine::DataDocument document = engine::ParseData(text);
  if (!document) {
    engine::ReportDataProblems({file + ": " + document.error});
    return false;
  }
  const engine::DataValue& root = *document.root;
  if (file == "data/cues.json") return CuesList::FromData(root, file).has_value();
  if (file == "data/tables.json") return TablesList::FromData(root, file).has_value();
  if (file == "data/avatars.json") return AvatarsList::FromData(root, file).has_value();
  if (file == "data/products.json")
    return engine::ReadData<InAppProductsList>(root, file, &InAppProductsList::Read).has_value();
  ADD_FAILURE() << "no reader for " << file;
  return false;
}

std::string Shipped(const std::string& file) {
  std::string text;
  EXPECT_TRUE(engine::ReadAssetText(file, text)) << file;
  return text;
}

std::string Nested(std::size_t levels) {
  return std::string(levels, '[') + std::string(levels, ']');
}

bool Logged(const std::string& line) {
  for (const std::string& l : engine::Log::Recent())
    if (l.find(line) != std::string::npos) return true;
  return false;
}

TEST(DataFileValues, EachValueTheGameCannotUseIsRefusedWithFileEntryAndKey) {
  struct Case {
    std::string file;
    std::string from, to;  // the fault put into the shipped file; `from` empty: `to` is the file
    std::string line;
  };
  const Case cases[] = {
      {"data/cues.json", R"("price": 500)", R"("price": -5)",
       R"(data/cues.json: cues[1] "cue_oak": key "price" is -5, below 0)"},
      {"data/cues.json", R"("minStrength": 0.30, "maxStrength": 4.8)",
       R"("minStrength": 3, "maxStrength": 2)",
       R"(data/cues.json: cues[0] "cue_club": key "maxStrength" is 2, below minStrength 3)"},
      {"data/cues.json", R"("timePerMove": 20.0)", R"("timePerMove": 1e30)",
       R"(data/cues.json: cues[0] "cue_club": key "timePerMove" is 1e+30, above 10000)"},
      {"data/cues.json", R"("timePerMove": 22.0)", R"("timePerMove": 50)",
       R"(data/cues.json: cues[1] "cue_oak": key "timePerMove" is 50, above the list's maxTime 45)"},
      {"data/cues.json", "",
       R"({"collectionName": "Cues", "maxPower": 9, "maxSpin": 40, "maxAim": 0.8,
           "maxTime": 45, "cues": []})",
       R"(data/cues.json: key "cues" holds no entry)"},
      {"data/tables.json", "", R"({"collectionName": "Tables", "tables": []})",
       R"(data/tables.json: key "tables" holds no entry)"},
      {"data/tables.json", R"("price": 1500)", R"("price": 20000000)",
       R"(data/tables.json: tables[1] "table_royal": key "price" is 20000000, above 16777216)"},
      {"data/products.json", "", R"({"products": []})",
       R"(data/products.json: key "products" holds no entry)"},
      {"data/products.json", R"("productId": "coins_5000")", R"("productId": "coins_1000")",
       R"(data/products.json: products[1] "coins_1000": key "productId" "coins_1000" is the id of products[0] already)"},
      {"data/products.json", R"("coinsToAdd": 1000)", R"("coinsToAdd": 1e9)",
       R"(data/products.json: products[0] "coins_1000": key "coinsToAdd" is 1000000000, more than a balance may hold (16777216))"},
      {"data/startup.json", R"("initialCoinBalance": 1000)", R"("initialCoinBalance": 3e7)",
       R"(data/startup.json: key "initialCoinBalance" is 30000000, more than a balance may hold (16777216))"},
      {"data/cricket_balls.json", R"("hitsWicketAtTime": 1.0)", R"("hitsWicketAtTime": -0.5)",
       "data/cricket_balls.json: deliveries[0].hitsWicketAtTime: -0.5 is below 0"},
      {"data/cricket_balls.json", "0.258,", "1e308,",
       "data/cricket_balls.json: deliveries[0].ballVelocity[0]: 1e+308 is out of range"},
      {"data/avatars.json", "", Nested(20000),
       "data/avatars.json: nested more than 64 levels deep at byte 65"},
      {"data/cricket_balls.json", "", Nested(20000),
       "data/cricket_balls.json: nested more than 64 levels deep at byte 65"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string text = c.to;
    if (!c.from.empty()) {
      text = Shipped(c.file);
      ASSERT_TRUE(ReadAs(c.file, text)) << "the shipped " << c.file << " is refused";
      const auto at = text.find(c.from);
      ASSERT_NE(at, std::string::npos) << c.from;
      text.replace(at, c.from.size(), c.to);
    }
    engine::Log::ClearRecent();
    EXPECT_FALSE(ReadAs(c.file, text));
    EXPECT_TRUE(Logged(c.line));
  }
}

// The bound is on depth, not on what a file may say: 64 levels still read, brackets inside
// strings are text, and a file past the size bound is refused before it is parsed.
TEST(DataFileValues, TheDepthBoundCountsOnlyRealNestingAndTheSizeBoundHolds) {
  EXPECT_TRUE(engine::ParseData(Nested(64)));
  EXPECT_FALSE(engine::ParseData(Nested(65)));
  EXPECT_TRUE(engine::ParseData("{\"text\": \"" + std::string(500, '[') + "\\\"\"}"));
  const engine::DataDocument huge = engine::ParseData("\"" + std::string(5 << 20, 'x') + "\"");
  EXPECT_FALSE(huge);
  EXPECT_NE(huge.error.find("a data file may have"), std::string::npos) << huge.error;
}

}  // namespace
