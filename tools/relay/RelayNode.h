#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DirectoryWorker.h"
#include "PasswordWorker.h"
#include "RelayServer.h"
#include "RelayThread.h"

namespace relayd {

/// One relay process: several relay threads, each with its own ENet hosts on ports of their own
/// (the first on the configured port, the next on the ports after it; a thread holding more
/// peers than one host can has several), sharing one directory on a thread of its own. A match
/// lives wholly on one host, so forwarding takes no lock; devices all arrive at the first port
/// and each new match is placed on the least busy thread's least busy host, whose address the
/// directory hands out with the match.
class RelayNode {
 public:
  RelayNode(RelaySettings settings, int threads, std::unique_ptr<MatchDirectory> directory);
  ~RelayNode();
  RelayNode(const RelayNode&) = delete;
  RelayNode& operator=(const RelayNode&) = delete;

  /// Binds every thread's port and starts the threads; false (logged) when a port cannot be had.
  bool Start();
  /// No new match from now on; running ones go on.
  void BeginDrain();
  bool draining() const { return draining_; }

  std::size_t matchCount() const;
  std::size_t peerCount() const;
  std::uint64_t Sum(const Counter RelayCounters::*counter) const;

  /// Every counter in Prometheus' text format.
  std::string MetricsText() const;
  /// Whether the relay takes new matches, and a line saying why not.
  bool Healthy(std::string& why) const;

 private:
  RelaySettings settings_;
  std::shared_ptr<DirectoryWorker> directory_;
  std::shared_ptr<PasswordWorker> passwords_ = std::make_shared<PasswordWorker>();
  std::vector<std::unique_ptr<RelayServer>> servers_;  // every host of every thread
  std::vector<std::unique_ptr<RelayThread>> threads_;
  std::atomic<bool> draining_{false};
};

}  // namespace relayd
