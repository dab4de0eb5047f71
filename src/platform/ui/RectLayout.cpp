#include "platform/ui/RectLayout.h"

#include <algorithm>

namespace engine {

bool UiSpace::ToLocal(const Vec2& screen, Vec2& local) const {
  if (std::abs(scale.x) < 1e-9f || std::abs(scale.y) < 1e-9f) return false;
  local = (screen - origin) / scale;
  return true;
}

Rect UiSpace::ToScreen(const Rect& local) const {
  Vec2 a = ToScreen(Vec2(local.x, local.y));
  Vec2 b = ToScreen(Vec2(local.x + local.width, local.y + local.height));
  // A negative scale mirrors the element; its rectangle on screen is still the box it covers.
  Vec2 lo = glm::min(a, b);
  Vec2 hi = glm::max(a, b);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

UiSpace UiSpace::Child(const Vec2& pivotPosition, const Vec2& childScale) const {
  return {ToScreen(pivotPosition), scale * childScale};
}

RectPlacement RectLayout::Place(const Rect& parentRect, const Vec2& anchorMin,
                                const Vec2& anchorMax, const Vec2& pivot,
                                const Vec2& anchoredPosition, const Vec2& sizeDelta) {
  Vec2 parentMin(parentRect.x, parentRect.y);
  Vec2 parentSize(parentRect.width, parentRect.height);
  Vec2 anchorLo = parentMin + anchorMin * parentSize;
  Vec2 anchorHi = parentMin + anchorMax * parentSize;
  Vec2 size = (anchorHi - anchorLo) + sizeDelta;
  // The anchored position is measured from the point of the anchor box under the pivot, so a
  // stretched element with a zero anchored position keeps its pivot where the anchors put it.
  Vec2 reference = anchorLo + (anchorHi - anchorLo) * pivot;
  RectPlacement placement;
  placement.pivotPosition = reference + anchoredPosition;
  placement.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  return placement;
}

Vec2 RectLayout::SizeDeltaFor(const Rect& parentRect, const Vec2& anchorMin, const Vec2& anchorMax,
                              const Vec2& size) {
  Vec2 anchorSpan = (anchorMax - anchorMin) * Vec2(parentRect.width, parentRect.height);
  return size - anchorSpan;
}

Rect RectLayout::Union(const Rect& a, const Rect& b) {
  float x0 = std::min(a.x, b.x);
  float y0 = std::min(a.y, b.y);
  float x1 = std::max(a.x + a.width, b.x + b.width);
  float y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
