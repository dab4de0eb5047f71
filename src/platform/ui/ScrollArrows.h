#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

class ScrollRect;
class SceneObject;

/// The signs that a horizontal scroll view holds more than it shows: a button at each end,
/// shown while content lies hidden beyond that end, whose press moves the row most of a view's
/// width that way. A row narrower than its view is centred in it and cannot be dragged, so a
/// wide window never leaves it stuck at the left with the space beside it empty.
class ScrollArrows : public Component {
 public:
  Ref<ScrollRect> scroll;
  Ref<SceneObject> back;
  Ref<SceneObject> forward;

  /// -1 towards the start, +1 towards the end; nothing when the row fits its view.
  void Step(int direction);
  /// Whether the row is wider than its view (after the last frame's layout).
  bool Overflows() const;

  void OnLateUpdate() override;

 private:
  bool centring_ = false;
};

}  // namespace engine
