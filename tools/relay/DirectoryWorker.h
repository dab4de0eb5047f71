#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "MatchDirectory.h"

namespace relayd {

/// Work handed from one thread to another and run there in the order it was handed over.
class WorkQueue {
 public:
  using Work = std::function<void()>;
  void Post(Work work);
  /// Runs what has been posted so far; answers whether there was any.
  bool RunAll();
  /// Waits until something is posted or `until` passes.
  void WaitUntil(std::chrono::steady_clock::time_point until);

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<Work> work_;
};

/// What the directory's thread has seen of its store, for the metrics page.
struct DirectoryHealth {
  bool reachable = true;
  std::uint64_t calls = 0;
  std::uint64_t errors = 0;
  double callSeconds = 0;  // summed over `calls`
};

/// The match directory on a thread of its own. A relay thread never calls the directory: it
/// posts a call here and the answer comes back to its own queue, run in its service loop, so a
/// slow or stopped Redis delays only answers about matches, never a packet of a running one.
class DirectoryWorker {
 public:
  using Call = std::function<void(MatchDirectory&)>;

  explicit DirectoryWorker(std::unique_ptr<MatchDirectory> directory);
  /// Runs the calls still queued (a stopping relay's removals among them), then stops.
  ~DirectoryWorker();
  DirectoryWorker(const DirectoryWorker&) = delete;
  DirectoryWorker& operator=(const DirectoryWorker&) = delete;

  void Post(Call call);
  DirectoryHealth health() const;

 private:
  void Loop();

  std::unique_ptr<MatchDirectory> directory_;
  WorkQueue queue_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> reachable_{true};
  std::atomic<std::uint64_t> calls_{0};
  std::atomic<std::uint64_t> errors_{0};
  std::atomic<std::uint64_t> callNanos_{0};
  std::thread thread_;
};

}  // namespace relayd
