#include "platform/render/ArtWorker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

namespace {

class Worker {
 public:
  Worker() : thread_([this] { Loop(); }) {}
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  // A caller waiting goes first, then pictures on screen, then those made ahead of need; each
  // kind in the order asked.
  enum Urgency { kWaitedFor, kNow, kAhead, kUrgencies };

  void Push(std::function<void()> job, Urgency urgency) {
    {
      std::lock_guard lock(mutex_);
      jobs_[urgency].push_back(std::move(job));
    }
    wake_.notify_one();
  }

  std::thread::id id() const { return thread_.get_id(); }

 private:
  void Loop() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || Next() != nullptr; });
        // At exit the queued pictures are dropped: nobody is left to draw them.
        if (stopping_) return;
        std::deque<std::function<void()>>& queue = *Next();
        job = std::move(queue.front());
        queue.pop_front();
      }
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>>* Next() {
    for (auto& queue : jobs_)
      if (!queue.empty()) return &queue;
    return nullptr;
  }

  std::deque<std::function<void()>> jobs_[kUrgencies];
  bool stopping_ = false;
  std::thread thread_;  // last: starts once the queue exists
};

Worker& TheWorker() {
  static Worker worker;
  return worker;
}

}  // namespace

std::future<ArtWorker::Pixels> ArtWorker::Submit(std::function<Pixels()> make, bool now) {
  auto task = std::make_shared<std::packaged_task<Pixels()>>(std::move(make));
  std::future<Pixels> result = task->get_future();
  TheWorker().Push([task] { (*task)(); }, now ? Worker::kNow : Worker::kAhead);
  return result;
}

void ArtWorker::Run(const std::function<void()>& fn) {
  if (OnWorker()) {
    fn();
    return;
  }
  std::packaged_task<void()> task(fn);
  std::future<void> done = task.get_future();
  TheWorker().Push([&task] { task(); }, Worker::kWaitedFor);
  done.get();
}

bool ArtWorker::OnWorker() { return std::this_thread::get_id() == TheWorker().id(); }

}  // namespace engine
