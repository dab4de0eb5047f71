#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Keeps its object on a target (plus an offset), for the indicators that ride on the cue ball.
class ObjectFollower : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> target;  // the followed object's transform is the target
  engine::Vec3 offset{0.0f};

  void OnEnable() override;
  // After the updates, so that a ball moved by this frame's placement is followed at once.
  void OnLateUpdate() override;

  void SetTarget(engine::Transform* newTarget);

 private:
  void Follow();
};
