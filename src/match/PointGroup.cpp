/*
 * Caches the object's children as an ordered chain, clearing it first so that collecting again
 * adds no duplicates.
 */
#include "match/PointGroup.h"

void PointGroup::OnStart() { CollectNodes(); }

void PointGroup::CollectNodes() {
  nodes.clear();
  for (engine::Transform* child : transform().children()) nodes.emplace_back(&child->sceneObject());
}

engine::Transform* PointGroup::Node(int index) const {
  if (index < 0 || index >= NodeCount()) return nullptr;
  engine::SceneObject* node = nodes[static_cast<std::size_t>(index)].get();
  return node ? &node->transform() : nullptr;
}

// Skips nodes that are gone, so positions here can differ from the indexes Node takes.
std::vector<engine::Transform*> PointGroup::Nodes() const {
  std::vector<engine::Transform*> result;
  for (int i = 0; i < NodeCount(); ++i)
    if (engine::Transform* node = Node(i)) result.push_back(node);
  return result;
}
