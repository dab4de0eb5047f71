#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Text;
}

namespace cricket {

/// A text that repeats another one: the scoreboard's batter scores follow their card rows.
class ShadowTextMesh : public engine::Component {
 public:
  engine::Ref<engine::Text> shadowTarget;
  std::string lastText;

  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::Text> myMesh;
};

}  // namespace cricket
