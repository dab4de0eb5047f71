#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;    // defined by the physics library
struct Collision;  // defined by the physics library

using ScheduleId = std::uint64_t;

/// The base of every behaviour. Handlers run in this order for a new component: OnCreate (at once,
/// or when its object first becomes active), OnEnable, OnStart (before its first update), then
/// OnPhysicsStep / OnUpdate / OnLateUpdate each frame; OnDisable and OnDestroy at the end.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& sceneObject() const { return *owner_; }
  Transform& transform() const;
  template <class T>
  T* GetComponent() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, created, and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  // The base versions note that a component has no such handler, so the frame loop stops
  // calling it: a scene of many small components pays only for the handlers they have.
  virtual void OnUpdate() { skipUpdate_ = true; }
  virtual void OnLateUpdate() { skipLateUpdate_ = true; }
  virtual void OnPhysicsStep() { skipPhysicsStep_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  /// Starts a sequence owned by this component; it ends when the object is deactivated or
  /// destroyed.
  SequenceHandle StartSequence(Sequence seq);
  void StopSequence(const SequenceHandle& handle);
  void StopAllSequences();

  /// Calls `fn` after `seconds` of scaled time (repeating every `repeatEvery` seconds when > 0).
  /// Owned by this component: cancelled when it is destroyed.
  ScheduleId Schedule(float seconds, std::function<void()> fn, float repeatEvery = 0.0f);
  void CancelSchedule(ScheduleId id);
  void CancelAllSchedules();
  bool IsScheduled(ScheduleId id) const;
  /// Scheduled calls by message name (see RegisterMessage).
  void Invoke(const std::string& message, float seconds);
  void CancelInvoke(const std::string& message);
  bool IsInvoking(const std::string& message) const;

  /// Makes `fn` answer SceneObject::SendMessage(name) and animation events of that name.
  void RegisterMessage(std::string name, std::function<void()> fn);
  /// True when this component answers the message.
  bool ReceiveMessage(std::string_view name);

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool pendingDestroy_ = false;
  bool queuedForStart_ = false;
  bool skipUpdate_ = false;
  bool skipLateUpdate_ = false;
  bool skipPhysicsStep_ = false;
  std::vector<std::pair<std::string, std::function<void()>>> messages_;
  std::vector<SequenceHandle> sequences_;  // this component's own, so stopping them is cheap
};

}  // namespace engine

#include "platform/core/SceneObject.h"
