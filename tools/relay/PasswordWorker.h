#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "DirectoryWorker.h"
#include "MatchPassword.h"

namespace relayd {

/// Match passwords hashed and checked on a thread of their own, shared by every relay thread of
/// a node: one at a time, so the relay holds one hash's memory at most, and neither a packet
/// nor a directory call waits behind one. Each answer is handed to the asking thread's queue
/// and runs in its service loop.
class PasswordWorker {
 public:
  explicit PasswordWorker(PasswordCost cost = PasswordCost::Interactive());
  /// Finishes the hash under way; what is still queued is dropped (nobody is left to answer).
  ~PasswordWorker();
  PasswordWorker(const PasswordWorker&) = delete;
  PasswordWorker& operator=(const PasswordWorker&) = delete;

  /// `then` gets the hash, or nothing when it could not be made.
  void Hash(std::string password, std::shared_ptr<WorkQueue> answers,
            std::function<void(std::optional<MatchPassword>)> then);
  /// `then` gets whether `password` opens `lock`.
  void Check(MatchPassword lock, std::string password, std::shared_ptr<WorkQueue> answers,
             std::function<void(bool)> then);

  const PasswordCost& cost() const { return cost_; }

 private:
  void Loop();

  const PasswordCost cost_;
  WorkQueue queue_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace relayd
