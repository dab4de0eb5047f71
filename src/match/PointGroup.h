#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

// An ordered chain of scene points: the children of its object, in child order. Pocket paths
// and the ball-return tray are point groups.
class PointGroup : public engine::Component {
 public:
  engine::Color lineColor =
      engine::Color::White();  // for drawing the chain while laying out a scene
  bool drawGizmos = true;

  void OnStart() override;

  // Fills the chain from the children now; the first start does it anyway.
  void CollectNodes();
  int NodeCount() const { return static_cast<int>(nodes.size()); }
  // The node's transform, or none when it is gone or out of range.
  engine::Transform* Node(int index) const;
  std::vector<engine::Transform*> Nodes() const;

 private:
  std::vector<engine::Ref<engine::SceneObject>> nodes;
};
