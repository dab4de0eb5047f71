#include "platform/core/Sequence.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

// Which part of the frame is running: a wait begun during the end-of-frame pass belongs to the
// next frame's end.
static bool inEndOfFramePass = false;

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

SequenceHandle SequenceRunner::Start(Sequence seq, Component* owner) {
  if (!seq.valid()) return {};
  auto s = std::make_shared<SequenceState>();
  s->owner = owner;
  s->root = std::move(seq);
  s->root.handle().promise().state = s.get();
  s->leaf = s->root.handle();
  states_.push_back(s);
  ++depth_;
  Resume(*s);
  --depth_;
  return SequenceHandle(s);
}

void SequenceRunner::Resume(SequenceState& s) {
  s.wait.kind = WaitKind::None;
  s.wait.predicate = nullptr;
  s.running = true;
  s.leaf.resume();
  s.running = false;
  if (s.finished || s.stopRequested) Finish(s);
}

void SequenceRunner::Finish(SequenceState& s) {
  s.finished = true;
  s.stopRequested = false;
  s.wait = Wait{};
  s.leaf = nullptr;
  // Destroying the root frame destroys the nested sequences it holds, innermost last.
  Sequence dead = std::move(s.root);
}

void SequenceRunner::Stop(const SequenceHandle& handle) {
  auto s = handle.state().lock();
  if (!s || s->finished) return;
  if (s->running) {
    s->stopRequested = true;
    return;
  }
  Finish(*s);
}

void SequenceRunner::StopAll() {
  for (size_t i = 0; i < states_.size(); ++i) Stop(SequenceHandle(states_[i]));
  if (depth_ == 0) Compact();
}

void SequenceRunner::StopOwnedBy(const Component* owner) {
  if (!owner) return;
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i]->owner == owner) Stop(SequenceHandle(states_[i]));
}

void SequenceRunner::Compact() {
  states_.erase(std::remove_if(states_.begin(), states_.end(), [](const auto& s) { return s->finished; }),
                states_.end());
}

template <class Ready>
void SequenceRunner::ResumeWhere(Ready ready) {
  ++depth_;
  const size_t n = states_.size();  // sequences started during this pass wait for the next one
  for (size_t i = 0; i < n; ++i) {
    SequenceState& s = *states_[i];  // entries leave the list only when compacting
    if (!s.finished && !s.running && s.leaf && ready(s.wait)) Resume(s);
  }
  if (--depth_ == 0) Compact();
}

void SequenceRunner::ResumePhysicsStep() {
  ResumeWhere([](const Wait& w) { return w.kind == WaitKind::PhysicsStep && Time::physicsStepCount > w.counter; });
}

void SequenceRunner::ResumeUpdate() {
  ResumeWhere([](const Wait& w) {
    switch (w.kind) {
      case WaitKind::NextFrame: return Time::frameCount > w.counter;
      case WaitKind::ScaledSeconds: return Time::frameCount > w.counter && Time::time >= w.deadline;
      case WaitKind::RealSeconds: return Time::frameCount > w.counter && Time::realtime >= w.deadline;
      case WaitKind::Until: return w.predicate && w.predicate();
      default: return false;
    }
  });
}

void SequenceRunner::ResumeEndOfFrame() {
  inEndOfFramePass = true;
  ResumeWhere([](const Wait& w) { return w.kind == WaitKind::EndOfFrame && Time::frameCount >= w.counter; });
  inEndOfFramePass = false;
}

std::size_t SequenceRunner::runningCount() const {
  return static_cast<size_t>(std::count_if(states_.begin(), states_.end(), [](const auto& s) { return !s->finished; }));
}

// ---- Waits ------------------------------------------------------------------------------------

static void SetWait(Sequence::Handle h, Wait w) {
  if (SequenceState* s = h.promise().state) s->wait = std::move(w);
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
  SetWait(h, {WaitKind::NextFrame, Time::frameCount, 0.0, {}});
}

void EndOfFrame::await_suspend(Sequence::Handle h) const noexcept {
  SetWait(h, {WaitKind::EndOfFrame, Time::frameCount + (inEndOfFramePass ? 1 : 0), 0.0, {}});
}

void PhysicsStep::await_suspend(Sequence::Handle h) const noexcept {
  SetWait(h, {WaitKind::PhysicsStep, Time::physicsStepCount, 0.0, {}});
}

void Seconds::await_suspend(Sequence::Handle h) const noexcept {
  SetWait(h, {WaitKind::ScaledSeconds, Time::frameCount, Time::time + static_cast<double>(seconds), {}});
}

void RealSeconds::await_suspend(Sequence::Handle h) const noexcept {
  SetWait(h, {WaitKind::RealSeconds, Time::frameCount, Time::realtime + static_cast<double>(seconds), {}});
}

void Until::await_suspend(Sequence::Handle h) noexcept { SetWait(h, {WaitKind::Until, 0, 0.0, std::move(predicate)}); }

Until WaitFor(SequenceHandle handle) {
  return Until([handle] { return !handle.IsRunning(); });
}

}  // namespace engine
