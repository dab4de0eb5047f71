#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace cricket {

/// Escape as a desktop player expects it: an open menu panel closes first (ClosedByEscape);
/// during a game it opens or closes the pause screen, elsewhere it goes back (to the cricket
/// menu from the team choice, to the pool game's main menu from the cricket menu).
class EscapeKey : public engine::Component {
 public:
  /// The pause screen (it carries the Pauser); none where a scene cannot be paused.
  engine::Ref<engine::SceneObject> pauseScreen;
  /// While this is showing, Escape goes back instead of pausing.
  engine::Ref<engine::SceneObject> backWhileShowing;
  /// The cricket scene to go back to, or -1 for the pool game's main menu.
  int backTo = -1;

  void OnUpdate() override;
  void Back();
};

}  // namespace cricket
