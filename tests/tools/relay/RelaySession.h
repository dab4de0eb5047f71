/*
 * Turns the client's callback-style list, create and join requests into calls that return a filled
 * result. Each wrapper starts one request whose callback stores the reply in a local result, then
 * pumps that one client until the reply is in or the wait of 8 gives up. Other clients are not
 * pumped meanwhile, so a test that needs them to move must pump them itself.
 */
#pragma once
// Blocking wrappers over MatchMakerClient for tests: ask, then poll until the answer comes.
#include <optional>

#include "RelayHarness.h"

namespace relaytest {

struct ListResult {
  // answered tells silence from refusal: it turns true with any reply, while success copies the
  // callback's ok.
  bool answered = false, success = false;
  std::string info;
  std::vector<engine::relay::MatchSummary> matches;
};

struct MatchResult {
  bool answered = false, success = false;
  std::string info;
  engine::MatchMakerClient::MatchInfo match;
};

inline ListResult List(engine::MatchMakerClient& c, std::uint32_t page = 0,
                       std::uint32_t pageSize = 10, const std::string& nameFilter = "",
                       bool filterOutPrivate = false) {
  ListResult r;
  c.ListMatches(page, pageSize, nameFilter, filterOutPrivate, 0, 0,
                [&](bool ok, const std::string& info, const auto& matches) {
                  r = {true, ok, info, matches};
                });
  PumpUntil(
      {&c}, [&] { return r.answered; }, 8);
  return r;
}

inline MatchResult Create(engine::MatchMakerClient& c, const std::string& name = "",
                          const std::string& password = "", std::uint32_t size = 2) {
  MatchResult r;
  c.CreateMatch(name, size, true, password, "", "", 0, 0,
                [&](bool ok, const std::string& info, const auto& m) {
                  r = {true, ok, info, m};
                });
  PumpUntil(
      {&c}, [&] { return r.answered; }, 8);
  return r;
}

inline MatchResult Join(engine::MatchMakerClient& c, engine::relay::MatchId id,
                        const std::string& password = "") {
  MatchResult r;
  c.JoinMatch(id, password, "", "", 0, 0, [&](bool ok, const std::string& info, const auto& m) {
    r = {true, ok, info, m};
  });
  PumpUntil(
      {&c}, [&] { return r.answered; }, 8);
  return r;
}

}  // namespace relaytest
