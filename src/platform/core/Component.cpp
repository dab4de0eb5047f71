/*
 * Gives behaviours their own view of the running engine: the engine decides when handlers run,
 * while a component keeps its flags, its message handlers and handles to the sequences it started.
 * Calls that start work use Engine::Get() and need an engine. Calls that stop, cancel or ask use
 * Engine::Current() and do nothing, or answer false, without one, so they also work during
 * shutdown.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (Engine* e = Engine::Current()) e->OnEnabledChanged(*this);
}

SequenceHandle Component::StartSequence(Sequence seq) {
  // A component that is not live cannot run sequences, as its object would stop them at once.
  if (!live_ || pendingDestroy_) {
    Log::Warn(Str("A sequence of '", owner_ ? owner_->name : std::string("?"),
                  "' was not started: its component is ",
                  pendingDestroy_ ? "being destroyed" : "not active"));
    return {};
  }
  // Handles of ended sequences are pruned only once 16 have gathered, so most starts skip the
  // scan. The list may still grow past 16 while that many are running.
  if (sequences_.size() >= 16)
    std::erase_if(sequences_, [](const SequenceHandle& h) { return !h.IsRunning(); });
  SequenceHandle h = Engine::Get().sequences().Start(std::move(seq), lifeToken());
  if (h.IsRunning()) sequences_.push_back(h);
  return h;
}

void Component::StopSequence(const SequenceHandle& handle) {
  if (Engine* e = Engine::Current()) e->sequences().Stop(handle);
}

void Component::StopAllSequences() {
  Engine* e = Engine::Current();
  // The handles are moved out first, so the loop walks a list that no call on this component can
  // change.
  auto own = std::move(sequences_);
  sequences_.clear();
  if (e)
    for (const SequenceHandle& h : own) e->sequences().Stop(h);
}

ScheduleId Component::Schedule(float seconds, std::function<void()> fn, float repeatEvery) {
  return Engine::Get().AddSchedule(*this, seconds, repeatEvery, std::move(fn), {});
}

void Component::CancelSchedule(ScheduleId id) {
  if (Engine* e = Engine::Current()) e->CancelSchedule(id);
}

void Component::CancelAllSchedules() {
  if (Engine* e = Engine::Current()) e->CancelSchedules(*this);
}

bool Component::IsScheduled(ScheduleId id) const {
  Engine* e = Engine::Current();
  return e && e->IsScheduled(id);
}

// The message is copied and its handler looked up when the call is due, so a handler registered in
// the meantime is the one that runs.
void Component::Invoke(const std::string& message, float seconds) {
  Engine::Get().AddSchedule(
      *this, seconds, 0.0f, [this, message] { ReceiveMessage(message); }, message);
}

void Component::CancelInvoke(const std::string& message) {
  if (Engine* e = Engine::Current()) e->CancelSchedules(*this, message);
}

bool Component::IsInvoking(const std::string& message) const {
  Engine* e = Engine::Current();
  return e && e->IsInvoking(*this, message);
}

void Component::RegisterMessage(std::string name, std::function<void()> fn) {
  // A name has at most one handler: registering it again replaces the old one.
  for (auto& [n, f] : messages_)
    if (n == name) {
      f = std::move(fn);
      return;
    }
  messages_.emplace_back(std::move(name), std::move(fn));
}

bool Component::ReceiveMessage(std::string_view name) {
  for (auto& [n, f] : messages_)
    if (n == name) {
      auto fn = f;  // the handler may re-register
      fn();
      return true;
    }
  return false;
}

}  // namespace engine
