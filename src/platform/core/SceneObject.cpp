/*
 * Attaches components, keeps the cached hierarchy activity up to date and delivers messages.
 * SetActive and a change of parent both end in RefreshHierarchyActive, which tells the engine and
 * walks down to the children only if the result changed.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"

namespace engine {

SceneObject::SceneObject(std::string n) : name(std::move(n)), transform_(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::persistent() const {
  // Only the mark on the topmost ancestor counts; one on a child is not seen.
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->sceneObject().persistent_;
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  // Set before the engine hears of the component, so that its GetComponent already works there.
  c->owner_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  if (Engine* e = Engine::Current()) e->OnAttached(ref);
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshHierarchyActive();
}

void SceneObject::OnParentChanged() { RefreshHierarchyActive(); }

void SceneObject::RefreshHierarchyActive() {
  const Transform* p = transform_.parent();
  bool now = activeSelf_ && (!p || p->sceneObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (Engine* e = Engine::Current()) e->OnActiveChanged(*this);
  // Walks a copy, so that a child list changed by the calls below does not upset the loop.
  for (Transform* child : std::vector<Transform*>(transform_.children()))
    child->sceneObject().RefreshHierarchyActive();
}

void SceneObject::SendMessage(std::string_view message) {
  // Handlers may add components; walk a snapshot.
  std::vector<Ref<Component>> targets;
  for (auto& c : components_) targets.emplace_back(c.get());
  for (auto& r : targets)
    if (Component* c = r.get()) c->ReceiveMessage(message);
}

void SceneObject::BroadcastMessage(std::string_view message) {
  SendMessage(message);
  for (Transform* child : std::vector<Transform*>(transform_.children()))
    child->sceneObject().BroadcastMessage(message);
}

}  // namespace engine
