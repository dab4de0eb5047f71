/*
 * Decides which matches a query may see, turns an entry into the summary sent to a device, and
 * sorts and cuts one page out of a set of entries.
 */
#include "MatchDirectory.h"

#include <algorithm>

namespace relayd {

bool DirectoryEntry::Listable(const engine::relay::ListMatchesRequest& q) const {
  if (!advertised || seatsTaken >= maxSize || domain != q.domain) return false;
  if (q.filterOutPrivate && !password.empty()) return false;
  return q.nameFilter.empty() || name.find(q.nameFilter) != std::string::npos;
}

engine::relay::MatchSummary DirectoryEntry::Summary() const {
  // Only whether a password is set goes out, not its salt or digest.
  return {id, name, maxSize, seatsTaken, !password.empty(), skill, domain};
}

std::vector<DirectoryEntry> PageOf(std::vector<DirectoryEntry> entries,
                                   const engine::relay::ListMatchesRequest& query) {
  std::erase_if(entries, [&](const DirectoryEntry& e) { return !e.Listable(query); });
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.order < b.order; });
  const std::size_t size =
      std::clamp<std::uint32_t>(query.pageSize, 1, engine::relay::kMaxPageSize);
  // Both bounds are held to the entries left: with 25 entries and size 10, page 2 covers 20 to 25
  // and page 3 covers 25 to 25, an empty page.
  const std::size_t first = std::min<std::size_t>(std::size_t(query.page) * size, entries.size());
  const std::size_t last = std::min(first + size, entries.size());
  return {entries.begin() + first, entries.begin() + last};
}

}  // namespace relayd
