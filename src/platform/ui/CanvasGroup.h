#pragma once
#include "platform/core/Component.h"

namespace engine {

/// Fades and blocks a whole panel: its alpha multiplies every graphic below it; with
/// `blocksRaycasts` false touches pass through; with `interactable` false its controls ignore them.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  /// Whether every canvas group at or above `object` lets its controls be used.
  static bool AllowsInteraction(const SceneObject& object);
};

}  // namespace engine
