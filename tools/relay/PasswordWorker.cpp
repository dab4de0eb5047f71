/*
 * Queues password hashes and checks for a single thread. Each result is posted to the asker's
 * queue, and its callback runs there. Stopping drops the jobs not yet begun.
 */
#include "PasswordWorker.h"

namespace relayd {

PasswordWorker::PasswordWorker(PasswordCost cost) : cost_(cost), thread_([this] { Loop(); }) {}

PasswordWorker::~PasswordWorker() {
  stop_ = true;
  queue_.Post([] {});
  thread_.join();
}

void PasswordWorker::Hash(std::string password, std::shared_ptr<WorkQueue> answers,
                          std::function<void(std::optional<MatchPassword>)> then) {
  queue_.Post([this, password = std::move(password), answers = std::move(answers),
               then = std::move(then)]() mutable {
    // One RunAll may hold many jobs, so each looks at the flag: with three queued and a stop
    // during the first, the other two answer nothing.
    if (stop_) return;
    // The capture's initialiser hashes here, on the worker; the asker's thread only runs the
    // callback.
    answers->Post(
        [hash = MatchPassword::Hash(password, cost_), then = std::move(then)] { then(hash); });
  });
}

void PasswordWorker::Check(MatchPassword lock, std::string password,
                           std::shared_ptr<WorkQueue> answers, std::function<void(bool)> then) {
  queue_.Post([this, lock = std::move(lock), password = std::move(password),
               answers = std::move(answers), then = std::move(then)]() mutable {
    if (stop_) return;
    answers->Post([right = lock.Matches(password), then = std::move(then)] { then(right); });
  });
}

void PasswordWorker::Loop() {
  while (!stop_) {
    queue_.WaitUntil(std::chrono::steady_clock::now() + std::chrono::seconds(1));
    if (!stop_) queue_.RunAll();
  }
}

}  // namespace relayd
