#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace cricket {

/// The stadium's batsman in the nets: he practises for five seconds when asked; and the way
/// back to the stadium.
class scripptttt : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> Batsmen;

  void Menu();
  void Animation6();
  void Animation6Off();
};

}  // namespace cricket
