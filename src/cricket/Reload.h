#pragma once
#include "platform/core/Component.h"

namespace cricket {

/// Loads the scene that is running afresh.
class Reload : public engine::Component {
 public:
  void ReloadScene();
};

}  // namespace cricket
