/*
 * Turns the client's callback requests into plain calls: each wrapper sends a request, pumps that
 * one client until its callback has run or the time limit passes, and returns the answer by value.
 * Pair uses Create and Join to seat two clients in one match, and Exchange sends numbered traffic
 * over a seated Pair and judges it by what the two Seats collected. A wrapper polls only the
 * client it was given, so other clients go unpolled while it waits. An Exchange refers to its
 * Pair, which must outlive it.
 */
#pragma once
// Blocking wrappers over MatchMakerClient for tests: ask, then poll until the answer comes.
#include <gtest/gtest.h>

#include <optional>

#include "RelayHarness.h"

namespace relaytest {

// When no callback ran in time, answered stays false; a refusal has answered true, success false
// and the reason in info.
struct ListResult {
  bool answered = false, success = false;
  std::string info;
  std::vector<engine::relay::MatchSummary> matches;
};

struct MatchResult {
  bool answered = false, success = false;
  std::string info;
  engine::MatchMakerClient::MatchInfo match;
};

// Pages count from 0: page 1 with a pageSize of 2 holds the third and fourth match.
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

struct Pair {
  engine::MatchMakerClient host, client;
  Seat hostSeat, clientSeat;
  engine::relay::MatchId id = 0;
  explicit Pair(const Relay& r) : Pair(r, r) {}
  /// The client asks through `joinVia` (another relay of the same directory sends it on).
  Pair(const Relay& r, const Relay& joinVia) : host(r.settings()), client(joinVia.settings()) {
    // Set before any request goes out, so that no seat event can come before its handler.
    host.SetEvents(hostSeat.Events());
    client.SetEvents(clientSeat.Events());
  }
  // Create polls only the host and Join only the client, so the closing pump of both is what lets
  // the host hear of its opponent.
  bool SitDown() {
    MatchResult made = Create(host);
    if (!made.success) return false;
    id = made.match.networkId;
    return Join(client, id).success &&
           PumpUntil({&host, &client}, [&] { return hostSeat.joined == 1; });
  }
};

/// Both seats keep sending numbered game messages; each side checks it gets all of them in
/// order and soon after they were sent.
struct Exchange {
  explicit Exchange(Pair& p) : pair(p) {}
  Pair& pair;
  std::uint32_t sent = 0;
  double worstMs = 0;
  // Indexed by message number and shared by both directions, since each step sends the same number
  // each way.
  std::vector<Clock::time_point> sentAt;
  /// Sends one message each way and polls both seats for `ms`.
  void Step(int ms) {
    pair.host.Send(0, Numbered(sent));
    pair.client.Send(0, Numbered(sent));
    sentAt.push_back(Clock::now());
    ++sent;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
      pair.host.Poll(1);
      pair.client.Poll(1);
      Note(pair.hostSeat);
      Note(pair.clientSeat);
    }
  }
  void RunFor(double seconds, int everyMs = 20) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) Step(everyMs);
  }
  /// Whether every message sent has arrived on both sides, in order.
  ::testing::AssertionResult Complete() {
    // The result is ignored because the size check below reports how many messages are missing.
    PumpUntil({&pair.host, &pair.client}, [&] {
      return pair.hostSeat.game.size() >= sent && pair.clientSeat.game.size() >= sent;
    });
    // Messages that came in during the wait are timed only now, so worstMs can overstate their
    // delay.
    Note(pair.hostSeat);
    Note(pair.clientSeat);
    for (Seat* s : {&pair.hostSeat, &pair.clientSeat}) {
      const char* side = s == &pair.hostSeat ? "host" : "client";
      // Counts from the seat's first game message, so the Pair must not have carried other game
      // traffic before.
      if (s->game.size() != sent)
        return ::testing::AssertionFailure() << side << " has " << s->game.size() << " of " << sent
                                             << " (lost " << s->lost << ", left " << s->left << ")";
      for (std::uint32_t i = 0; i < sent; ++i)
        if (NumberOf(s->game[i]) != i)
          return ::testing::AssertionFailure() << side << ": message " << i << " out of order";
    }
    return ::testing::AssertionSuccess();
  }

 private:
  std::size_t seenHost = 0, seenClient = 0;
  void Note(const Seat& s) {
    // The cursor is picked by address: pass the pair's own seats, never copies.
    std::size_t& seen = &s == &pair.hostSeat ? seenHost : seenClient;
    for (; seen < s.game.size(); ++seen) {
      const std::uint32_t n = NumberOf(s.game[seen]);
      if (n < sentAt.size())
        worstMs = std::max(
            worstMs, std::chrono::duration<double, std::milli>(Clock::now() - sentAt[n]).count());
    }
  }
};

}  // namespace relaytest
