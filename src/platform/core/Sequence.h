#pragma once
// Routines that run over several frames, written as C++20 coroutines:
//
//   engine::Sequence FlashCo() {
//     co_await engine::Seconds(0.5f);
//     co_await OtherCo();          // runs the nested sequence to its end
//   }
//
// A sequence does nothing until it is started (Component::StartSequence, or
// SequenceRunner::Start for one that belongs to no component).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Time.h"

namespace engine {
struct LifeToken;
}

namespace engine {

struct SequenceState;

// The update-pass kinds (NextFrame to Until) stay contiguous: the runner checks them as a range.
enum class WaitKind : std::uint8_t {
  None,
  PhysicsStep,
  EndOfFrame,
  NextFrame,
  ScaledSeconds,
  RealSeconds,
  Until
};

struct Wait {
  WaitKind kind = WaitKind::None;
  std::uint64_t counter = 0;
  double deadline = 0.0;
  std::function<bool()> predicate;
};

class [[nodiscard]] Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    SequenceState* state = nullptr;
    std::coroutine_handle<> continuation;
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Sequence& operator=(Sequence&& o) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  bool valid() const { return static_cast<bool>(handle_); }
  Handle handle() const { return handle_; }

  // Awaiting a sequence runs it as a nested step of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

/// Identifies a started sequence. Empty handles and finished sequences report not running.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::weak_ptr<SequenceState> s) : state_(std::move(s)) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  const std::weak_ptr<SequenceState>& state() const { return state_; }

 private:
  std::weak_ptr<SequenceState> state_;
};

class SequenceRunner;

// What a frame pass reads of a state comes first, so that it shares a cache line with the
// shared pointer's counts; the root and the wait's predicate are needed only now and then.
struct SequenceState {
  SequenceRunner* runner = nullptr;
  std::coroutine_handle<> leaf;  // the innermost coroutine, the one suspended on `wait`
  bool running = false;
  bool finished = false;
  bool stopRequested = false;
  bool inNextFrameList =
      false;  // stays in that list from frame to frame while it keeps waiting a frame
  Wait wait;
  Sequence root;
  // The component that started it, if one did. Its sequences end before it does, so a sequence
  // that resumes with its owner gone has kept a pointer to it across a wait.
  std::shared_ptr<const LifeToken> owner;
};

/// Runs started sequences. The engine owns one; tests and tools may make their own.
class SequenceRunner {
 public:
  SequenceRunner() = default;
  SequenceRunner(const SequenceRunner&) = delete;
  SequenceRunner& operator=(const SequenceRunner&) = delete;
  ~SequenceRunner();

  /// Runs `seq` at once up to its first wait. (A component keeps the handles of its own sequences
  /// and stops them when its object is deactivated or destroyed.)
  SequenceHandle Start(Sequence seq, std::shared_ptr<const LifeToken> owner = {});
  /// Ends the sequence and every sequence it is awaiting; their locals are destroyed. From inside
  /// the sequence itself, it ends at its next wait.
  void Stop(const SequenceHandle& handle);
  void StopAll();

  /// Resumes the sequences whose wait is satisfied in this part of the frame.
  void ResumePhysicsStep();
  void ResumeUpdate();
  void ResumeEndOfFrame();

  /// Records what a suspended sequence waits for (called by the waits).
  void SetWait(SequenceState& s, WaitKind kind, std::uint64_t counter, double deadline);
  /// The common wait, kept inline: a frame of many sequences is mostly this.
  void WaitNextFrame(SequenceState& s, std::uint64_t frame) {
    s.wait.kind = WaitKind::NextFrame;
    s.wait.counter = frame;
    // Joining the list is rare (a sequence keeps its place while it waits frame after frame)
    // and out of line: inlined, its growing vector had every suspend of every sequence save
    // and restore six registers.
    if (!s.inNextFrameList) [[unlikely]]
      JoinNextFrameList(s);
  }

 private:
  void Resume(SequenceState& s);
  void JoinNextFrameList(SequenceState& s);
  void Finish(SequenceState& s);
  void Compact();
  enum List { kPhysicsList, kEndOfFrameList, kNextFrameList, kTimedList, kListCount };
  template <class Ready>
  void ResumeList(List list, Ready ready);
  void ResumeNextFrame();

  std::vector<std::shared_ptr<SequenceState>> states_;
  // The suspended sequences by what they wait for, so a pass touches only its own waiters.
  std::vector<SequenceState*> lists_[kListCount];
  std::vector<SequenceState*> batch_;
  bool anyFinished_ = false;
  int depth_ = 0;  // nesting of resume passes; compaction waits for the outermost
};

// ---- The waits -----------------------------------------------------------------------------

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    if (SequenceState* s = h.promise().state) s->runner->WaitNextFrame(*s, Time::frameCount);
  }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct PhysicsStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Scaled game time: frozen while the time scale is 0.
struct Seconds {
  explicit Seconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Real time: goes on while the game is paused.
struct RealSeconds {
  explicit RealSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Waits until the condition holds, tested once per frame after the updates; no wait when it
/// already holds.
struct Until {
  explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Sequence::Handle h) noexcept;
  void await_resume() const noexcept {}
};

/// Waits until a started sequence has ended.
Until WaitFor(SequenceHandle handle);

}  // namespace engine
