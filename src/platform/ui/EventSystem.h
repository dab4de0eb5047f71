#pragma once
#include <map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerEventData.h"

namespace engine {

class Graphic;

/// Turns this frame's touches into pointer events on UI controls. Each finger is a pointer
/// (the mouse is one finger); its press goes to the top-most raycast target under it and from
/// there to the nearest control that handles it. Runs in the engine's input step, before any
/// update, so a screen reading touches in its update can ask whether a finger is on the UI.
/// One lives per process: the first canvas makes it, and it survives scene loads.
class EventSystem : public Component {
 public:
  /// Movement before a press becomes a drag, for drag targets that ask for a threshold; in
  /// pixels of a 96 dpi screen, so a finger travels about the same distance on any display.
  float dragThreshold = 10.0f;

  /// The live event system, or none.
  static EventSystem* current();
  /// The live event system, made on a persistent object of its own when there is none.
  static EventSystem& EnsureExists();

  /// Whether the finger is over a UI raycast target this frame (a finger that lifted this
  /// frame answers for where it lifted). Unknown fingers are not over the UI.
  bool IsPointerOverGameObject(int pointerId) const;
  /// The same question of the live event system; false when there is none (a scene without UI).
  static bool IsPointerOverUI(int pointerId);
  /// The state of a pointer this frame, or none.
  const PointerEventData* pointer(int pointerId) const;

  /// The object that holds the keyboard focus (an input field), or none.
  SceneObject* currentSelectedGameObject() const { return selected_.get(); }
  /// Selects `object` (none to clear): the old one is told it lost the selection, the new one it
  /// got it.
  void SetSelectedGameObject(SceneObject* object);

  /// The top-most raycast target at a screen point, over all canvases, or none.
  static Graphic* RaycastTop(const Vec2& screenPoint);
  /// Every raycast target at a screen point, top-most first.
  static std::vector<Graphic*> RaycastAll(const Vec2& screenPoint);

  /// One frame of pointer events from the given touches (the input hook passes Input's).
  void Process(const std::vector<Touch>& touches);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct PointerState {
    PointerEventData data;
    Ref<SceneObject> hovered;
    bool pressed = false;
    bool eligibleForClick = false;
    bool overUi = false;
    bool finished = false;
  };
  void Press(PointerState& p, SceneObject* hit);
  void Move(PointerState& p, SceneObject* hit);
  void Release(PointerState& p, SceneObject* hit, bool click);
  void Hover(PointerState& p, SceneObject* hit);

  std::map<int, PointerState> pointers_;
  Ref<SceneObject> selected_;
  int hook_ = -1;
};

}  // namespace engine
