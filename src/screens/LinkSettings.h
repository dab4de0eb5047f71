#pragma once

#include <string>

namespace engine {
class FieldReader;
}

// The web addresses the menus link to, as the publisher sets them in assets/data/links.json.
// A link whose address is not set (or is not a web address) is not shown at all.
struct LinkSettings {
  static constexpr const char* DataFile = "data/links.json";

  std::string storePageUrl;
  std::string rateUsUrl;
  std::string developerPageUrl;
  std::string privacyPolicyUrl;
  std::string cricketScheduleUrl;
  std::string facebookUrl;
  std::string gmailUrl;
  std::string moreGamesUrl;
  // The cricket menu's links: MORE GAMES, RATE US, the maker's other cricket game, the
  // schedule's WATCH LIVE and FIXTURES, and the settings' PRIVACY POLICY.
  std::string cricketMoreGamesUrl;
  std::string cricketRateUsUrl;
  std::string cricketOtherGameUrl;
  std::string cricketWatchLiveUrl;
  std::string cricketFixturesUrl;
  std::string cricketPrivacyPolicyUrl;

  // Reads DataFile strictly (engine::FieldReader): a file with any fault (a value of the wrong
  // type, a misspelt key, an address that cannot be opened) is reported in the log and not
  // used, so every link is unset.
  static LinkSettings Load();
  static LinkSettings Read(engine::FieldReader& data);
  // What a link set to `url` shows: a link the browser can open.
  static bool IsSet(const std::string& url);
};
