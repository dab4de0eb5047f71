/*
 * Writes cue catalogues as JSON text with chosen faults and reads them through CuesList. Text
 * passes from Cue to CuesFile to ParseCues, which yields a list or nothing. The tests cover the
 * fields, each cue's share of the list's maxima, lookup by id, and the log line for each refusal.
 */
#include "profile/CuesList.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace {

// `extra` follows the last field, so it must bring its own leading comma. `maxStrength` is text
// rather than a number so that a case can put a quoted "6" in its place.
std::string Cue(const std::string& id, float price, const std::string& extra = "",
                const std::string& maxStrength = "6") {
  return R"({"cueId": ")" + id + R"(", "cueName": "Bee", "cueSprite": "cues/b.svg", "price": )" +
         std::to_string(price) + R"(, "minStrength": 0.5, "maxStrength": )" + maxStrength +
         R"(, "maxSpin": 20, "aimLength": 0.4,
            "timePerMove": 25)" +
         extra + "}";
}

std::string CuesFile(const std::string& cues) {
  return R"({"collectionName": "Cues", "maxPower": 10, "maxSpin": 40, "maxAim": 0.8,
             "maxTime": 50, "cues": [)" +
         cues + "]}";
}

// Text that does not parse fails the test but still reaches FromData, as an empty value, so the
// null root is not dereferenced.
std::optional<CuesList> ParseCues(const std::string& text) {
  auto document = engine::ParseData(text);
  EXPECT_TRUE(document) << document.error;
  return CuesList::FromData(document ? *document.root : engine::DataValue());
}

TEST(CuesList, ReadsEveryFieldInCatalogueOrder) {
  std::optional<CuesList> list = ParseCues(CuesFile(Cue("b", 900) + "," + Cue("a", 0)));
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(list->CollectionName(), "Cues");
  ASSERT_EQ(list->Cues().size(), 2u);
  const CueStats& bee = list->Cues()[0];
  EXPECT_EQ(bee.CueId(), "b");
  EXPECT_EQ(bee.CueName(), "Bee");
  EXPECT_EQ(bee.CueSprite(), "cues/b.svg");
  EXPECT_EQ(bee.Price(), 900.0f);
  EXPECT_EQ(bee.MinStrength(), 0.5f);
  EXPECT_EQ(bee.MaxStrength(), 6.0f);
  EXPECT_EQ(bee.MaxSpin(), 20.0f);
  EXPECT_FLOAT_EQ(bee.AimLength(), 0.4f);
  EXPECT_EQ(bee.TimePerMove(), 25.0f);
  EXPECT_EQ(list->Cues()[1].CueId(), "a");

  // Each share is the cue's value over the list's maximum: 6 / 10 = 0.6 for power, 20 / 40 for
  // spin, 0.4 / 0.8 for aim and 25 / 50 for time.
  EXPECT_FLOAT_EQ(list->GetCueRelativePower(bee), 0.6f);
  EXPECT_FLOAT_EQ(list->GetCueRelativeSpin(bee), 0.5f);
  EXPECT_FLOAT_EQ(list->GetCueRelativeAim(bee), 0.5f);
  EXPECT_FLOAT_EQ(list->GetCueRelativeTime(bee), 0.5f);
}

TEST(CuesList, GetCueFindsTheFirstExactMatchOrNone) {
  std::optional<CuesList> list =
      ParseCues(CuesFile(Cue("oak", 1) + "," + Cue("Oak", 2) + "," + Cue("oak", 3)));
  ASSERT_TRUE(list.has_value());
  struct Case {
    const char* id;
    std::optional<float> price;
  };
  // The third cue, "oak" at price 3, is hidden by the first. Case, a trailing space and a mere
  // prefix all count as no match.
  for (const Case& c :
       {Case{"oak", 1.0f}, Case{"Oak", 2.0f}, Case{"OAK", std::nullopt}, Case{"oak ", std::nullopt},
        Case{"", std::nullopt}, Case{"o", std::nullopt}}) {
    auto cue = list->GetCue(c.id);
    // Stops the test on a mismatch, so `*c.price` below is read only when it holds a value.
    ASSERT_EQ(cue.has_value(), c.price.has_value()) << c.id;
    if (cue) {
      EXPECT_EQ(cue->price, *c.price) << c.id;
    }
  }
}

// A mistyped strength once read as 0 and gave a cue that could not move the ball.
TEST(CuesList, ACueWithAMissingMisspeltOrMistypedKeyLeavesTheWholeCatalogueUnread) {
  struct Case {
    std::string text;
    std::string line;
  };
  // Indexes in the expected lines count from 0, so the second cue is cues[1]. The last fault is in
  // the list itself, so its line names no cue.
  const Case cases[] = {
      {CuesFile(Cue("b", 1) + R"(, {"cueId": "a"})"),
       R"(data/cues.json: cues[1] "a": key "cueName" is missing)"},
      {CuesFile(Cue("b", 1, R"(, "maxStrenght": 6)")),
       R"(data/cues.json: cues[0] "b": key "maxStrenght" is not a key this file has)"},
      {CuesFile(Cue("b", 1, "", R"("6")")),
       R"(data/cues.json: cues[0] "b": key "maxStrength" should be a number but is a string)"},
      {R"({"collectionName": "Cues", "cues": []})", R"(data/cues.json: key "maxPower" is missing)"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, or a line from an earlier one could satisfy the search.
    engine::Log::ClearRecent();
    EXPECT_FALSE(ParseCues(c.text).has_value()) << c.text;
    const auto& lines = engine::Log::Recent();
    EXPECT_TRUE(
        std::any_of(lines.begin(), lines.end(),
                    [&](const std::string& l) { return l.find(c.line) != std::string::npos; }))
        << "expected: " << c.line;
  }
}

TEST(CuesList, AMissingFileIsNoneNotACrash) {
  EXPECT_FALSE(CuesList::Load("data/missing-cues.json").has_value());
}

}  // namespace
