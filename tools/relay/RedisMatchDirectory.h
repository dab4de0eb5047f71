#pragma once
#include <map>
#include <memory>
#include <string>

#include "MatchDirectory.h"

struct redisContext;
struct redisReply;

namespace relayd {

/// The directory shared by several relays, kept in Redis. Each relay writes the matches it
/// holds as hashes with a time to live and rewrites them well before it runs out, so the
/// matches of a relay that dies vanish on their own. Keys are made only from our own random
/// ids; every client text travels as a separate argument of an argument vector.
class RedisMatchDirectory final : public MatchDirectory {
 public:
  struct Settings {
    std::string host = "127.0.0.1";
    int port = 6379;
    std::chrono::seconds ttl{30};
    /// Prefix of every key, so one Redis can serve several relay clusters.
    std::string keyPrefix = "baize:";
  };

  explicit RedisMatchDirectory(Settings settings);
  ~RedisMatchDirectory() override;

  /// Whether the first connection succeeded (later losses are retried as calls come).
  bool connected() const { return ctx_ != nullptr; }
  bool reachable() const override { return ctx_ != nullptr; }
  std::uint64_t errors() const override { return errors_; }

  bool Put(const DirectoryEntry& entry) override;
  void Remove(MatchId id) override;
  std::optional<DirectoryEntry> Find(MatchId id) override;
  std::optional<std::vector<DirectoryEntry>> List(
      const engine::relay::ListMatchesRequest& query) override;
  void Refresh(std::chrono::steady_clock::time_point now) override;

 private:
  using Reply = std::unique_ptr<redisReply, void (*)(redisReply*)>;
  bool EnsureConnected();
  void Drop(const char* what);
  void Append(const std::vector<std::string>& args);
  Reply NextReply();
  Reply Command(const std::vector<std::string>& args);
  void AppendPut(const DirectoryEntry& entry);
  std::string KeyOf(MatchId id) const;
  std::string IndexKey() const { return settings_.keyPrefix + "matches"; }

  Settings settings_;
  redisContext* ctx_ = nullptr;
  std::chrono::steady_clock::time_point nextConnectTry_{};
  std::chrono::steady_clock::time_point nextRefresh_{};
  std::map<MatchId, DirectoryEntry> own_;
  std::uint64_t errors_ = 0;
  // The lists asked for in one batch of arrivals are served from one reading of the directory
  // (dropped at the next upkeep or write), so a crowd asking at once costs Redis one scan.
  std::optional<std::vector<DirectoryEntry>> snapshot_;
  std::optional<std::vector<DirectoryEntry>> ReadAll();
};

}  // namespace relayd
