#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace cricket {

/// Orbits its object round the vertical line through `target`, `rotationangle` degrees a frame.
class cameramovement : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> target;
  float rotationangle = 0.1f;

  void OnUpdate() override;
};

}  // namespace cricket
