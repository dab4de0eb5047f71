#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ScrollMotion.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class RectTransform;

/// A scroll view: the finger drags `content` inside `viewport`; on release the content glides
/// on and slows down (inertia), and content pulled past an end springs back (elasticity).
/// The normalised position is 0 at the content's left (bottom) end and 1 at its right (top) end.
/// Scrolling runs on real time, so a paused game's menus still scroll.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  /// The visible window; the scroll view's own rectangle when unset.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  ScrollMovement movementType = ScrollMovement::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  /// Called with the normalised position whenever the content moves or changes size.
  UiEvent<Vec2> onValueChanged;

  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(const Vec2& position);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  /// Content speed in layout units per second.
  Vec2 velocity() const;
  void SetVelocity(const Vec2& v);
  void StopMovement();
  bool isDragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnLateUpdate() override;
  void OnDisable() override;

 private:
  RectTransform* View() const;
  /// Both rectangles in the viewport's own units; false without content or viewport.
  bool Bounds(Rect& view, Rect& contentRect) const;
  /// Viewport units to the units of the content's anchored position, per axis.
  Vec2 ContentUnits() const;
  /// How far (viewport units) the content, moved by `delta` (viewport units), is out of range.
  Vec2 Offset(const Vec2& delta) const;
  float NormalizedOnAxis(int axis) const;
  void SetNormalizedOnAxis(int axis, float value);
  bool AxisOn(int axis) const { return axis == 0 ? horizontal : vertical; }
  void SyncSettings();

  ScrollMotion motion_[2];
  bool dragging_ = false;
  Vec2 pointerStart_{0.0f};
  Vec2 contentStart_{0.0f};
  bool hasPrevious_ = false;
  Vec2 previousPosition_{0.0f};
  Rect previousView_;
  Rect previousContent_;
};

}  // namespace engine
