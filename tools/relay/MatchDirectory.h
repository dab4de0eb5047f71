#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MatchPassword.h"
#include "platform/net/RelayProtocol.h"

namespace relayd {

using engine::relay::MatchId;

/// A match as the directory lists it. The seats themselves (which peer sits where) stay with
/// the relay that holds the match; the directory only knows how many are taken.
struct DirectoryEntry {
  MatchId id = 0;
  std::string name;
  std::uint32_t maxSize = 2;
  std::uint32_t seatsTaken = 1;
  bool advertised = true;
  MatchPassword password;
  std::int32_t skill = 0;
  std::int32_t domain = 0;
  std::string relayAddress;  // "host:port" of the relay holding it
  std::uint64_t order = 0;   // creation order: lists show the oldest first

  bool Listable(const engine::relay::ListMatchesRequest& q) const;
  engine::relay::MatchSummary Summary() const;
};

/// Where the relays keep the matches they hold, so that any relay can list them and send a
/// joining device to the right one. Calls are made from the relay's one thread.
class MatchDirectory {
 public:
  virtual ~MatchDirectory() = default;
  /// Adds or updates a match this relay holds; false when the directory cannot be written.
  virtual bool Put(const DirectoryEntry& entry) = 0;
  virtual void Remove(MatchId id) = 0;
  /// Nothing when the match is unknown (or the directory unreachable).
  virtual std::optional<DirectoryEntry> Find(MatchId id) = 0;
  /// The requested page of advertised, joinable matches; nothing when the directory cannot be
  /// read (the answer is then a failure, not an empty list).
  virtual std::optional<std::vector<DirectoryEntry>> List(
      const engine::relay::ListMatchesRequest& query) = 0;
  /// Keeps this relay's entries alive; called after every batch of arrivals, does work only
  /// when due.
  virtual void Refresh(std::chrono::steady_clock::time_point now) = 0;
  /// Whether the store answered its last call (a relay refuses new matches while it does not).
  virtual bool reachable() const { return true; }
  /// Calls the store failed (lost connections, time-outs, refused commands) since the start.
  virtual std::uint64_t errors() const { return 0; }
};

/// The page `query` asks for out of `entries` (already in creation order).
std::vector<DirectoryEntry> PageOf(std::vector<DirectoryEntry> entries,
                                   const engine::relay::ListMatchesRequest& query);

}  // namespace relayd
