#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class Image;
}

// The base of the spin controls: whether they take presses, and the tints they show in each case.
class InteractableControl : public engine::Component {
 public:
  bool isInteractable = true;
  // Set in the scene.
  engine::Color normalColor = engine::Color::White();
  engine::Color disabledColor = engine::Color::White();

  virtual void SetInteraction(bool interactable);
  bool IsInteractable() const { return isInteractable; }

 protected:
  // Tints a control's background and marker for its current interaction state.
  void TintImages(engine::Image* background, engine::Image* marker) const;
  // Puts the marker at `position` (a point of the unit disc) over the background, `margin` of
  // the background's size inside its rim when the point is on the disc's edge.
  static void PlaceMarker(const engine::Image* background, engine::Image* marker, float margin,
                          engine::Vec2 position);
};
