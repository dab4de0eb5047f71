#include "profile/CuesList.h"

#include <gtest/gtest.h>

namespace {

CuesList Parse(const std::string& text) {
  auto document = engine::ParseData(text);
  EXPECT_TRUE(document) << document.error;
  return CuesList::FromData(document ? *document.root : engine::DataValue());
}

TEST(CuesList, ReadsEveryFieldInCatalogueOrder) {
  CuesList list = Parse(
      R"({"collectionName": "Cues", "maxPower": 10, "maxSpin": 40, "maxAim": 0.8, "maxTime": 50,
      "cues": [{"cueId": "b", "cueName": "Bee", "cueSprite": "cues/b.svg", "price": 900, "minStrength": 0.5,
                "maxStrength": 6, "maxSpin": 20, "aimLength": 0.4, "timePerMove": 25},
               {"cueId": "a"}]})");
  EXPECT_EQ(list.CollectionName(), "Cues");
  ASSERT_EQ(list.Cues().size(), 2u);
  const CueStats& bee = list.Cues()[0];
  EXPECT_EQ(bee.CueId(), "b");
  EXPECT_EQ(bee.CueName(), "Bee");
  EXPECT_EQ(bee.CueSprite(), "cues/b.svg");
  EXPECT_EQ(bee.Price(), 900.0f);
  EXPECT_EQ(bee.MinStrength(), 0.5f);
  EXPECT_EQ(bee.MaxStrength(), 6.0f);
  EXPECT_EQ(bee.MaxSpin(), 20.0f);
  EXPECT_FLOAT_EQ(bee.AimLength(), 0.4f);
  EXPECT_EQ(bee.TimePerMove(), 25.0f);
  EXPECT_EQ(list.Cues()[1].CueId(), "a");
  EXPECT_EQ(list.Cues()[1].CueName(), "") << "absent fields take their defaults";
  EXPECT_EQ(list.Cues()[1].Price(), 0.0f);

  EXPECT_FLOAT_EQ(list.GetCueRelativePower(bee), 0.6f);
  EXPECT_FLOAT_EQ(list.GetCueRelativeSpin(bee), 0.5f);
  EXPECT_FLOAT_EQ(list.GetCueRelativeAim(bee), 0.5f);
  EXPECT_FLOAT_EQ(list.GetCueRelativeTime(bee), 0.5f);
}

TEST(CuesList, GetCueFindsTheFirstExactMatchOrNone) {
  CuesList list = Parse(R"({"cues": [{"cueId": "oak", "price": 1}, {"cueId": "Oak", "price": 2},
                                      {"cueId": "oak", "price": 3}]})");
  struct Case {
    const char* id;
    std::optional<float> price;
  };
  for (const Case& c :
       {Case{"oak", 1.0f}, Case{"Oak", 2.0f}, Case{"OAK", std::nullopt}, Case{"oak ", std::nullopt},
        Case{"", std::nullopt}, Case{"o", std::nullopt}}) {
    auto cue = list.GetCue(c.id);
    ASSERT_EQ(cue.has_value(), c.price.has_value()) << c.id;
    if (cue) {
      EXPECT_EQ(cue->price, *c.price) << c.id;
    }
  }
}

TEST(CuesList, AMissingFileIsNoneNotACrash) {
  EXPECT_FALSE(CuesList::Load("data/missing-cues.json").has_value());
}

}  // namespace
