/*
 * Calls a screen's arrange callback when the canvas size differs from the last one handled, with
 * helpers to save an element's placement and trim lists to whole rows.
 */
#include "platform/ui/WindowLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void WindowLayout::Run() {
  const RectTransform* rect = GetComponent<RectTransform>();
  const Canvas* canvas = rect ? rect->canvas() : nullptr;
  // Returning before last_ changes lets a callback set later still get its first call.
  if (!canvas || !arrange) return;
  const Vec2 size = canvas->size();
  if (size == last_) return;
  last_ = size;
  arrange(size);
  Canvas::ForceUpdateCanvases();
}

WindowLayout::Place WindowLayout::Place::Of(const RectTransform& rect) {
  return {rect.anchorMin,        rect.anchorMax, rect.pivot,
          rect.anchoredPosition, rect.sizeDelta, rect.transform().localScale().x};
}

void WindowLayout::Place::ApplyTo(RectTransform& rect) const {
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.pivot = pivot;
  rect.anchoredPosition = anchoredPosition;
  rect.sizeDelta = sizeDelta;
  rect.transform().SetLocalScale(Vec3(scale, scale, 1.0f));
}

float WindowLayout::WholeRows(float room, float rowHeight, float spacing, int fewest) {
  const float step = rowHeight + spacing;
  if (step <= 0.0f) return room;
  // The last row needs no spacing after it: room 250, rows of 60 and spacing 10 give floor(260 /
  // 70) = 3 rows, 200 high.
  const int rows = std::max(fewest, static_cast<int>(std::floor((room + spacing) / step)));
  return static_cast<float>(rows) * step - spacing;
}

}  // namespace engine
