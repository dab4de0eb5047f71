/*
 * Ties a transform, components and activity flags into one scene node and offers typed lookups
 * over it and its relatives. AddComponent builds the component, hands it to Attach, which takes
 * ownership and tells the engine, and returns a reference. The lookups cast the components in the
 * order they were attached and skip those marked for destruction. Tree walks follow the
 * transforms, which lead back to their objects. Activity is cached, so it must change through
 * SetActive or a new parent and not by writing the flags.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace engine {

class Component;
class Engine;

/// A named thing in the scene: a transform, a tag, a layer and its components.
class SceneObject final : public Object {
 public:
  explicit SceneObject(std::string name);
  ~SceneObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  ///< 0..31

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  /// Survives scene loads (with its children).
  void MarkPersistent() { persistent_ = true; }
  bool persistent() const;
  bool pendingDestroy() const { return pendingDestroy_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    // Stays valid while components_ grows, since the vector moves only the owning pointers.
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    // The dynamic_cast lets T be a base class or interface as well as the exact type.
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy_) out.push_back(t);
    return out;
  }
  /// This object first, then its children depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && transform_.parent()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children()) {
      SceneObject& o = child->sceneObject();
      // An inactive child cuts off its whole subtree.
      if (!includeInactive && !o.activeSelf_) continue;
      if (T* t = o.GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    // Starts at this object itself and ignores activity.
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->sceneObject().GetComponent<T>()) return c;
    return nullptr;
  }
  // Unlike GetComponent, this also shows components marked for destruction.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Calls the handlers registered under `name` on every component of this object.
  void SendMessage(std::string_view message);
  /// The same on this object and every descendant.
  void BroadcastMessage(std::string_view message);

 private:
  friend class Transform;
  friend class Engine;
  friend class Component;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeSelf_) return;
    // A parent's matches come before its children's, all in the one vector.
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children())
      child->sceneObject().CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> c);
  void OnParentChanged();
  void RefreshHierarchyActive();

  // Declared before components_, so it is destroyed after them and their destructors can still
  // reach it.
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  // Cached: true only while this object and every ancestor are switched on, so under a
  // switched-off parent it is false even with activeSelf_ true.
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  bool pendingDestroy_ = false;
};

// Defined here because the body needs the complete SceneObject.
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
