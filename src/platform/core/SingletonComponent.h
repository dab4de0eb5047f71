#pragma once
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace engine {

/// A component type with one live instance. A later copy destroys its own scene object and
/// leaves the registered one in place. Subclasses call `SingletonComponent<T>::OnCreate()` first
/// in their own creation handler.
template <class T>
class SingletonComponent : public Component {
 public:
  /// The registered instance, or none. Never creates one.
  static T* Instance() { return instance_.get(); }

  void OnCreate() override {
    T* registered = instance_.get();
    if (!registered) {
      instance_.Reset(static_cast<T*>(this));
    } else if (&registered->sceneObject() != &sceneObject()) {
      Engine::Get().Destroy(&sceneObject());
    }
  }

  /// True when this component is the registered one (a losing copy is on its way out).
  bool IsRegisteredInstance() const { return instance_.get() == static_cast<const T*>(this); }

 private:
  static inline Ref<T> instance_;
};

}  // namespace engine
