#pragma once
#include "platform/core/Math.h"

namespace engine {

/// A UI element's coordinate frame on the screen: a point of the element's own space maps to
/// `origin + scale * point` in pixels. The element's own space has its pivot at (0, 0).
struct UiSpace {
  Vec2 origin{0.0f};
  Vec2 scale{1.0f};

  Vec2 ToScreen(const Vec2& local) const { return origin + scale * local; }
  /// False when the space is collapsed on an axis (a zero scale), so no point maps back.
  bool ToLocal(const Vec2& screen, Vec2& local) const;
  Rect ToScreen(const Rect& local) const;
  /// The space of a child whose pivot sits at `pivotPosition` of this space, scaled by
  /// `childScale`.
  UiSpace Child(const Vec2& pivotPosition, const Vec2& childScale) const;
};

/// Where an element lies inside its parent's rectangle, from its anchors, pivot, anchored
/// position and size delta. Everything is in the parent's units, y up.
struct RectPlacement {
  Vec2 pivotPosition{0.0f};  ///< the element's pivot, relative to the parent's pivot
  Rect rect;                 ///< the element's rectangle relative to its own pivot
};

class RectLayout {
 public:
  /// `parentRect` is the parent's rectangle relative to the parent's pivot.
  static RectPlacement Place(const Rect& parentRect, const Vec2& anchorMin, const Vec2& anchorMax,
                             const Vec2& pivot, const Vec2& anchoredPosition,
                             const Vec2& sizeDelta);
  /// The size delta that gives the element `size` between its current anchors.
  static Vec2 SizeDeltaFor(const Rect& parentRect, const Vec2& anchorMin, const Vec2& anchorMax,
                           const Vec2& size);
  /// The smallest rectangle holding both.
  static Rect Union(const Rect& a, const Rect& b);
};

}  // namespace engine
