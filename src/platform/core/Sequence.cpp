/*
 * Drives coroutines across frames. Starting one makes a shared state that the promises of the
 * sequences nested in it also point to, so a wait at any depth reaches the runner through it. The
 * wait records its kind, counter and deadline and queues the state in the list for that kind; the
 * resume pass for that part of the frame compares these with the global Time values, which must
 * have moved on before the pass. The runner owns the states while its lists hold raw pointers, so
 * finished states are dropped only between passes.
 */
#include "platform/core/Sequence.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"

namespace engine {

// Which part of the frame is running: a wait begun during the end-of-frame pass belongs to the
// next frame's end.
static bool inEndOfFramePass = false;

// When a nested sequence ends, control passes straight to the one awaiting it, which becomes the
// leaf again. A root has no continuation: it is only marked finished, and the no-op handle returns
// control to Resume, which then destroys the frame.
std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.state) p.state->leaf = p.continuation;
    return p.continuation;
  }
  if (p.state) p.state->finished = true;
  return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() noexcept {
  Log::Error("a sequence threw; the game code throws no errors of its own, so this is a bug");
  std::abort();
}

// Destroys the frame held so far before taking over the other one. Without the self check, a
// self-move would destroy the very frame it should keep.
Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

// The nested sequence shares the parent's state, so its waits reach the same runner, and it
// becomes the leaf to resume. Returning its handle starts it at once without stacking another
// resume call.
std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
  SequenceState* state = parent.promise().state;
  handle_.promise().state = state;
  handle_.promise().continuation = parent;
  if (state) state->leaf = handle_;
  return handle_;
}

bool SequenceHandle::IsRunning() const {
  auto s = state_.lock();
  return s && !s->finished;
}

// ---- Runner ---------------------------------------------------------------------------------

SequenceRunner::~SequenceRunner() { StopAll(); }

SequenceHandle SequenceRunner::Start(Sequence seq, std::shared_ptr<const LifeToken> owner) {
  if (!seq.valid()) return {};
  auto s = std::make_shared<SequenceState>();
  s->runner = this;
  s->owner = std::move(owner);
  s->root = std::move(seq);
  // Must be set before the first resume: the waits find the runner through the promise's state,
  // and without one they queue nothing.
  s->root.handle().promise().state = s.get();
  s->leaf = s->root.handle();
  states_.push_back(s);
  ++depth_;
  Resume(*s);
  --depth_;
  return SequenceHandle(s);
}

void SequenceRunner::SetWait(SequenceState& s, WaitKind kind, std::uint64_t counter,
                             double deadline) {
  s.wait.kind = kind;
  s.wait.counter = counter;
  s.wait.deadline = deadline;
  List list = kind == WaitKind::PhysicsStep  ? kPhysicsList
              : kind == WaitKind::EndOfFrame ? kEndOfFrameList
              : kind == WaitKind::NextFrame  ? kNextFrameList
                                             : kTimedList;
  lists_[list].push_back(&s);
}

void SequenceRunner::JoinNextFrameList(SequenceState& s) {
  s.inNextFrameList = true;
  lists_[kNextFrameList].push_back(&s);
}

void SequenceRunner::Resume(SequenceState& s) {
  BAIZE_ASSERT(!s.owner || s.owner->alive, "a sequence resumed after its component was destroyed");
  // Cleared before resuming, so that a kind of NextFrame found afterwards can only mean a new
  // wait.
  s.wait.kind = WaitKind::None;
  s.running = true;
  s.leaf.resume();
  s.running = false;
  if (s.finished || s.stopRequested) [[unlikely]]
    Finish(s);
}

void SequenceRunner::Finish(SequenceState& s) {
  // Marked first because destructors in the dying frame may call Stop on this same sequence, which
  // then returns early instead of finishing it twice.
  s.finished = true;
  anyFinished_ = true;
  s.stopRequested = false;
  s.wait.kind = WaitKind::None;
  s.wait.predicate = nullptr;
  s.leaf = nullptr;
  // Destroying the root frame destroys the nested sequences it holds, innermost last.
  Sequence dead = std::move(s.root);
}

void SequenceRunner::Stop(const SequenceHandle& handle) {
  auto s = handle.state().lock();
  if (!s || s->finished) return;
  BAIZE_ASSERT(s->runner == this, "a sequence stopped through a runner that does not run it");
  // A coroutine frame must not be destroyed while it executes, so only the request is noted;
  // Resume finishes the sequence once it has suspended.
  if (s->running) {
    s->stopRequested = true;
    return;
  }
  Finish(*s);
}

void SequenceRunner::StopAll() {
  // Indexed, with the size read anew each time, because destroying a frame may start further
  // sequences; those are appended and stopped too.
  for (size_t i = 0; i < states_.size(); ++i) Stop(SequenceHandle(states_[i]));
  if (depth_ == 0) Compact();
}

void SequenceRunner::Compact() {
  if (!anyFinished_) return;
  anyFinished_ = false;
  auto finished = [](const SequenceState* s) { return s->finished; };
  // The lists go first: their test reads through raw pointers to states that the next line may
  // free.
  for (auto& list : lists_) std::erase_if(list, finished);
  std::erase_if(states_, [](const auto& s) { return s->finished; });
}

template <class Ready>
void SequenceRunner::ResumeList(List list, Ready ready) {
  if (lists_[list].empty()) return;
  ++depth_;
  // Waiters added during the pass (a resumed sequence waiting again) go to the fresh list.
  std::vector<SequenceState*> batch;
  // Borrows the spare buffer so that the list inherits its capacity and passes seldom allocate. A
  // pass nested in this one finds the spare empty and simply grows its own.
  batch.swap(batch_);
  batch.swap(lists_[list]);
  for (SequenceState* s : batch) {
    if (s->finished) continue;
    if (s->running || !ready(*s)) {
      lists_[list].push_back(s);
      continue;
    }
    Resume(*s);
  }
  batch.clear();
  batch_.swap(batch);
  if (--depth_ == 0) Compact();
}

void SequenceRunner::ResumePhysicsStep() {
  ResumeList(kPhysicsList,
             [](const SequenceState& s) { return Time::physicsStepCount > s.wait.counter; });
}

// Sequences that wait a frame again and again keep their place in the list, so the commonest
// wait costs no list traffic: the pass compacts the list in place.
void SequenceRunner::ResumeNextFrame() {
  auto& list = lists_[kNextFrameList];
  if (list.empty()) return;
  ++depth_;
  const std::uint64_t frame = Time::frameCount;
  const size_t n = list.size();
  size_t kept = 0;
  // Goes by index up to the old size, since a resumed sequence may start others that append to
  // this list and move its storage.
  for (size_t i = 0; i < n; ++i) {
    SequenceState* s = list[i];
    if (s->finished || s->wait.kind != WaitKind::NextFrame) {
      s->inNextFrameList = false;
      continue;
    }
    // A wait begun in frame 7 stores 7, so it is passed over for the rest of frame 7 and resumes
    // when frameCount is 8.
    if (!s->running && s->wait.counter < frame) Resume(*s);
    if (!s->finished && s->wait.kind == WaitKind::NextFrame)
      list[kept++] = s;
    else
      s->inNextFrameList = false;
  }
  for (size_t i = n; i < list.size(); ++i) list[kept++] = list[i];  // joined during the pass
  list.resize(kept);
  if (--depth_ == 0) Compact();
}

void SequenceRunner::ResumeUpdate() {
  // Runs before the timed list, so a timed wait begun here is tested in the same update; its frame
  // counter still holds it until a later frame.
  ResumeNextFrame();
  ResumeList(kTimedList, [](const SequenceState& s) {
    const Wait& w = s.wait;
    switch (w.kind) {
      case WaitKind::ScaledSeconds:
        return Time::frameCount > w.counter && Time::time >= w.deadline;
      case WaitKind::RealSeconds:
        return Time::frameCount > w.counter && Time::realtime >= w.deadline;
      case WaitKind::Until:
        return !w.predicate || w.predicate();
      default:
        return false;
    }
  });
}

void SequenceRunner::ResumeEndOfFrame() {
  inEndOfFramePass = true;
  ResumeList(kEndOfFrameList,
             [](const SequenceState& s) { return Time::frameCount >= s.wait.counter; });
  inEndOfFramePass = false;
}

// ---- Waits ------------------------------------------------------------------------------------

static void SetWait(Sequence::Handle h, WaitKind kind, std::uint64_t counter, double deadline) {
  if (SequenceState* s = h.promise().state) s->runner->SetWait(*s, kind, counter, deadline);
}

void EndOfFrame::await_suspend(Sequence::Handle h) const noexcept {
  // Begun during frame 10's update, the wait stores 10 and ends with that frame; begun in its
  // end-of-frame pass, it stores 11 and ends one frame later.
  SetWait(h, WaitKind::EndOfFrame, Time::frameCount + (inEndOfFramePass ? 1 : 0), 0.0);
}

void PhysicsStep::await_suspend(Sequence::Handle h) const noexcept {
  SetWait(h, WaitKind::PhysicsStep, Time::physicsStepCount, 0.0);
}

void Seconds::await_suspend(Sequence::Handle h) const noexcept {
  // At time 2.0 a wait of 0.5 gets the deadline 2.5. The frame count is stored as well, so even a
  // wait of 0 seconds lasts until a later frame.
  SetWait(h, WaitKind::ScaledSeconds, Time::frameCount, Time::time + static_cast<double>(seconds));
}

void RealSeconds::await_suspend(Sequence::Handle h) const noexcept {
  SetWait(h, WaitKind::RealSeconds, Time::frameCount,
          Time::realtime + static_cast<double>(seconds));
}

void Until::await_suspend(Sequence::Handle h) noexcept {
  SetWait(h, WaitKind::Until, 0, 0.0);
  // The condition moves into the state, where the update pass can test it without touching the
  // coroutine; it stays there until another Until replaces it or the sequence finishes.
  if (SequenceState* s = h.promise().state) s->wait.predicate = std::move(predicate);
}

// The condition holds a weak handle, so it does not keep the other sequence's state alive. An
// empty or finished handle means no wait at all.
Until WaitFor(SequenceHandle handle) {
  return Until([handle] { return !handle.IsRunning(); });
}

}  // namespace engine
