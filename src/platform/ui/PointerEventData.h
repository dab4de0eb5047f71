#pragma once
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace engine {

class Camera;

/// What a control learns about a pointer (a finger, or the mouse as one finger).
struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0.0f};       ///< screen pixels, origin bottom left
  Vec2 delta{0.0f};          ///< movement since the previous frame
  Vec2 pressPosition{0.0f};  ///< where the pointer went down
  /// The camera of the press; UI canvases draw over the screen, so this is none for them.
  Camera* pressEventCamera = nullptr;
  /// A drag handler may ask, when the press starts, that small movements are not yet a drag
  /// (a scroll view does, so a tap on a button inside it stays a click).
  bool useDragThreshold = false;
  bool dragging = false;
  Ref<SceneObject> pointerPress;           ///< the object that took the press
  Ref<SceneObject> pointerDrag;            ///< the object that takes the drag
  Ref<SceneObject> pointerCurrentRaycast;  ///< the top-most UI object under the pointer, or none
};

}  // namespace engine
