/*
 * Forwards object, lookup, sequence and scene calls to the engine, fetched anew through
 * Engine::Get() on each call. No state is kept here, so lifetimes, lookup order and failure
 * results are the engine's.
 */
#pragma once
// Short forms of the engine's object and scene calls, as game code uses them.
#include "platform/core/Engine.h"

namespace engine {

inline SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr) {
  return Engine::Get().CreateObject(std::move(name), parent);
}
inline SceneObject& Instantiate(const Template& t, SceneObject* parent = nullptr) {
  return Engine::Get().Instantiate(t, parent);
}
inline SceneObject& Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                                SceneObject* parent = nullptr) {
  return Engine::Get().Instantiate(t, position, rotation, parent);
}
inline void Destroy(SceneObject* obj) { Engine::Get().Destroy(obj); }
inline void Destroy(Component* c) { Engine::Get().Destroy(c); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Get().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  // The vector is the caller's own, but its plain pointers do not notice a destroyed target; hold
  // one in a Ref to keep it across frames.
  return Engine::Get().FindObjectsOfType<T>(includeInactive);
}
inline SceneObject* FindWithTag(std::string_view tag) { return Engine::Get().FindWithTag(tag); }
inline std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) {
  return Engine::Get().FindObjectsWithTag(tag);
}
inline SceneObject* Find(std::string_view name) { return Engine::Get().Find(name); }
inline bool SendToAll(std::string_view message) { return Engine::Get().SendToAll(message); }

/// A sequence that belongs to no component.
inline SequenceHandle StartSequence(Sequence seq) {
  // No owner is passed, so the sequence is tied to no component's life; it runs to its first wait
  // before the handle is returned.
  return Engine::Get().sequences().Start(std::move(seq));
}
// Does nothing for a finished sequence; one that stops itself still runs on to its next wait or
// its end.
inline void StopSequence(const SequenceHandle& h) { Engine::Get().sequences().Stop(h); }

struct SceneManager {
  static bool LoadScene(std::string_view name) { return Engine::Get().LoadScene(name); }
  static bool LoadScene(int index) { return Engine::Get().LoadScene(index); }
  static const std::string& ActiveSceneName() { return Engine::Get().activeSceneName(); }
  static int ActiveSceneIndex() { return Engine::Get().activeSceneIndex(); }
};

}  // namespace engine
