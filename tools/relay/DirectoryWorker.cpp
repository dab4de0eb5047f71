/*
 * Runs every directory call on one thread, fed by a mutex-guarded queue. Post wraps a call with
 * timing, and Loop runs the batch in order. Loop then refreshes the directory and copies its state
 * into atomics, which health() can read from other threads.
 */
#include "DirectoryWorker.h"

namespace relayd {

using Clock = std::chrono::steady_clock;

void WorkQueue::Post(Work work) {
  {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
  }
  posted_.notify_one();
}

bool WorkQueue::RunAll() {
  std::deque<Work> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping the queue out lets the work run without the lock, so it may post more; that waits
    // for the next batch.
    batch.swap(work_);
  }
  for (Work& w : batch) w();
  return !batch.empty();
}

void WorkQueue::WaitUntil(Clock::time_point until) {
  std::unique_lock lock(mutex_);
  posted_.wait_until(lock, until, [&] { return !work_.empty(); });
}

DirectoryWorker::DirectoryWorker(std::unique_ptr<MatchDirectory> directory)
    : directory_(std::move(directory)), thread_([this] { Loop(); }) {}

DirectoryWorker::~DirectoryWorker() {
  stop_ = true;
  // Empty work ends the loop's wait at once, not after up to 100 ms.
  queue_.Post([] {});
  thread_.join();
  // After the join no other thread runs the queue, so calls left over can run here.
  queue_.RunAll();
}

void DirectoryWorker::Post(Call call) {
  queue_.Post([this, call = std::move(call)] {
    const auto start = Clock::now();
    call(*directory_);
    callNanos_ += static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
    ++calls_;
  });
}

DirectoryHealth DirectoryWorker::health() const {
  return {reachable_.load(), calls_.load(), errors_.load(), callNanos_.load() * 1e-9};
}

void DirectoryWorker::Loop() {
  while (!stop_) {
    // The calls that arrived together are one batch: the lists among them share one reading.
    queue_.RunAll();
    const auto now = Clock::now();
    directory_->Refresh(now);
    reachable_ = directory_->reachable();
    errors_ = directory_->errors();
    queue_.WaitUntil(now + std::chrono::milliseconds(100));
  }
}

}  // namespace relayd
