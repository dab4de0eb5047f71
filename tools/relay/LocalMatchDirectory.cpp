/*
 * Keeps the matches in two maps that change together: one sorted by creation order, which listing
 * walks, and one from id to order, which lookups and removals go through; they agree only while
 * each match has an order of its own.
 */
#include "LocalMatchDirectory.h"

#include <algorithm>

namespace relayd {

bool LocalMatchDirectory::Put(const DirectoryEntry& entry) {
  auto it = orderOf_.find(entry.id);
  // An update that brings a new order would otherwise leave the old entry listed beside the new
  // one.
  if (it != orderOf_.end() && it->second != entry.order) byOrder_.erase(it->second);
  orderOf_[entry.id] = entry.order;
  byOrder_[entry.order] = entry;
  return true;
}

void LocalMatchDirectory::Remove(MatchId id) {
  auto it = orderOf_.find(id);
  if (it == orderOf_.end()) return;
  byOrder_.erase(it->second);
  orderOf_.erase(it);
}

std::optional<DirectoryEntry> LocalMatchDirectory::Find(MatchId id) {
  auto it = orderOf_.find(id);
  if (it == orderOf_.end()) return std::nullopt;
  return byOrder_.at(it->second);
}

std::optional<std::vector<DirectoryEntry>> LocalMatchDirectory::List(
    const engine::relay::ListMatchesRequest& query) {
  const std::size_t size =
      std::clamp<std::uint32_t>(query.pageSize, 1, engine::relay::kMaxPageSize);
  // Counts matches that fit the query, not map positions: page 2 of size 10 passes over 20 of
  // them.
  const std::size_t skip = std::size_t(query.page) * size;
  std::vector<DirectoryEntry> page;
  std::size_t seen = 0;
  for (const auto& [order, entry] : byOrder_) {
    if (!entry.Listable(query)) continue;
    if (seen++ < skip) continue;
    page.push_back(entry);
    if (page.size() == size) break;
  }
  return page;
}

}  // namespace relayd
