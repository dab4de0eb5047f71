#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class Graphic;
}

// One image or text of a player panel that greys out while the other player has the turn.
class DimmableGraphic : public engine::Component {
 public:
  engine::Color dimColor{0.5f, 0.5f, 0.5f, 1.0f};
  // Taken from the graphic when the component is created.
  engine::Color normalColor = engine::Color::White();
  engine::Ref<engine::Graphic> graphic;

  void OnCreate() override;

  void Dim();
  void UnDim();
};
