/*
 * Checks that link settings load from the shipped file without addresses or log entries, and that
 * a faulty document is refused as a whole and reported.
 */
#include "screens/LinkSettings.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/data/FieldReader.h"

namespace {

// An empty result means either that the text did not parse or that the reader refused it; callers
// cannot tell which.
std::optional<LinkSettings> FromText(const std::string& text) {
  engine::DataDocument document = engine::ParseData(text);
  if (!document) return std::nullopt;
  return engine::ReadData<LinkSettings>(*document.root, "links.json", &LinkSettings::Read);
}

}  // namespace

TEST(LinkSettings, TheShippedFileSetsNoAddressAndReadsClean) {
  // Entries logged earlier would otherwise fail the empty-log check below.
  engine::Log::ClearRecent();
  LinkSettings links = LinkSettings::Load();
  for (const std::string* url :
       {&links.storePageUrl, &links.rateUsUrl, &links.developerPageUrl, &links.privacyPolicyUrl,
        &links.cricketScheduleUrl, &links.facebookUrl, &links.gmailUrl, &links.moreGamesUrl,
        &links.cricketMoreGamesUrl, &links.cricketRateUsUrl, &links.cricketOtherGameUrl,
        &links.cricketWatchLiveUrl, &links.cricketFixturesUrl, &links.cricketPrivacyPolicyUrl})
    EXPECT_TRUE(url->empty()) << *url;
  // The streamed message is evaluated only on failure, so front() is not called on an empty log.
  EXPECT_TRUE(engine::Log::Recent().empty()) << engine::Log::Recent().front();
}

TEST(LinkSettings, AnAddressIsReadAndAFaultyFileIsNotUsed) {
  auto good = FromText(
      R"({"rateUsUrl": "https://baize.test/rate", "gmailUrl": "",
          "cricketWatchLiveUrl": "https://baize.test/live"})");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->rateUsUrl, "https://baize.test/rate");
  EXPECT_EQ(good->cricketWatchLiveUrl, "https://baize.test/live");
  EXPECT_TRUE(good->gmailUrl.empty());
  // The faults are a number for an address, a javascript address, a misspelt key and a list at the
  // top level. The x delimiter is needed because alert(1)" would end a plain raw string.
  for (const char* bad : {R"x({"rateUsUrl": 7})x", R"x({"rateUsUrl": "javascript:alert(1)"})x",
                          R"x({"rateUsURL": "https://baize.test/rate"})x", R"x([])x"}) {
    // Clearing in each round makes every bad text produce its own report.
    engine::Log::ClearRecent();
    EXPECT_FALSE(FromText(bad)) << bad;
    EXPECT_FALSE(engine::Log::Recent().empty()) << bad << " was not reported";
  }
}
