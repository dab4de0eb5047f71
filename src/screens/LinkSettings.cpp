/*
 * Fills a LinkSettings from the data file. Load hands Read to the file reader, Read asks Address
 * for each key in turn, and Address applies IsSet, so an address is accepted here on the same
 * terms as the public test for a link that can be shown.
 */
#include "screens/LinkSettings.h"

#include "platform/data/FieldReader.h"
#include "platform/web/OpenUrl.h"

namespace {

// An address left out or empty is a link not shown; anything else must be openable.
std::string Address(engine::FieldReader& data, const std::string& key) {
  std::string url = data.OptionalString(key, "");
  if (!url.empty() && !LinkSettings::IsSet(url))
    data.Problem(key, "\"" + url + "\" is not an http:// or https:// address");
  return url;
}

}  // namespace

bool LinkSettings::IsSet(const std::string& url) { return engine::IsOpenableUrl(url); }

LinkSettings LinkSettings::Read(engine::FieldReader& data) {
  LinkSettings links;
  links.storePageUrl = Address(data, "storePageUrl");
  links.rateUsUrl = Address(data, "rateUsUrl");
  links.developerPageUrl = Address(data, "developerPageUrl");
  links.privacyPolicyUrl = Address(data, "privacyPolicyUrl");
  links.cricketScheduleUrl = Address(data, "cricketScheduleUrl");
  links.facebookUrl = Address(data, "facebookUrl");
  links.gmailUrl = Address(data, "gmailUrl");
  links.moreGamesUrl = Address(data, "moreGamesUrl");
  links.cricketMoreGamesUrl = Address(data, "cricketMoreGamesUrl");
  links.cricketRateUsUrl = Address(data, "cricketRateUsUrl");
  links.cricketOtherGameUrl = Address(data, "cricketOtherGameUrl");
  links.cricketWatchLiveUrl = Address(data, "cricketWatchLiveUrl");
  links.cricketFixturesUrl = Address(data, "cricketFixturesUrl");
  links.cricketPrivacyPolicyUrl = Address(data, "cricketPrivacyPolicyUrl");
  return links;
}

LinkSettings LinkSettings::Load() {
  // Without a usable file the result is a default LinkSettings with every address empty, so
  // callers have no failure to handle.
  return engine::ReadDataFile<LinkSettings>(DataFile, &LinkSettings::Read).value_or(LinkSettings{});
}
