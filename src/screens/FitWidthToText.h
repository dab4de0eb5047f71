#pragma once

#include "platform/core/Component.h"

namespace engine {
class Text;
}

// Keeps its rectangle as wide as its label's text needs, plus padding, within limits: a short
// message gets a short strip and covers less of the table.
class FitWidthToText : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  float padding = 48.0f;
  float minWidth = 200.0f;
  float maxWidth = 900.0f;

  void OnLateUpdate() override;
};
