#pragma once
#include <map>

#include "MatchDirectory.h"

namespace relayd {

/// The directory of a relay that works alone: its own matches, in memory.
class LocalMatchDirectory final : public MatchDirectory {
 public:
  bool Put(const DirectoryEntry& entry) override;
  void Remove(MatchId id) override;
  std::optional<DirectoryEntry> Find(MatchId id) override;
  std::optional<std::vector<DirectoryEntry>> List(
      const engine::relay::ListMatchesRequest& query) override;
  void Refresh(std::chrono::steady_clock::time_point) override {}

 private:
  // Ordered by creation, so a page is a walk from the front.
  std::map<std::uint64_t, DirectoryEntry> byOrder_;
  std::map<MatchId, std::uint64_t> orderOf_;
};

}  // namespace relayd
