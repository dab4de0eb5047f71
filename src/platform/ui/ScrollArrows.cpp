#include "platform/ui/ScrollArrows.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace engine {
namespace {

// Widths of the view and its row in the view's layout units (the row is the view's child).
bool Widths(const ScrollRect& scroll, RectTransform*& view, RectTransform*& row, float& viewWidth,
            float& rowWidth) {
  view = scroll.viewport ? scroll.viewport.get() : scroll.GetComponent<RectTransform>();
  row = scroll.content.get();
  if (!view || !row) return false;
  viewWidth = view->rect().width;
  rowWidth = row->rect().width;
  return true;
}

// Where the last button is shown, the row is this close to its end.
constexpr float kAtEnd = 0.01f;
// A press moves the row by this share of the view, so the card cut at the edge stays in sight.
constexpr float kStepShare = 0.8f;

}  // namespace

bool ScrollArrows::Overflows() const {
  RectTransform *view = nullptr, *row = nullptr;
  float viewWidth = 0.0f, rowWidth = 0.0f;
  return scroll && Widths(*scroll, view, row, viewWidth, rowWidth) && rowWidth > viewWidth + 0.5f;
}

void ScrollArrows::Step(int direction) {
  RectTransform *view = nullptr, *row = nullptr;
  float viewWidth = 0.0f, rowWidth = 0.0f;
  if (!scroll || !Widths(*scroll, view, row, viewWidth, rowWidth) || !Overflows()) return;
  const float step = kStepShare * viewWidth / (rowWidth - viewWidth);
  const float now = scroll->horizontalNormalizedPosition();
  scroll->StopMovement();
  scroll->SetHorizontalNormalizedPosition(
      std::clamp(now + static_cast<float>(direction) * step, 0.0f, 1.0f));
}

void ScrollArrows::OnLateUpdate() {
  if (!scroll) return;
  Canvas::ForceUpdateCanvases();
  RectTransform *view = nullptr, *row = nullptr;
  float viewWidth = 0.0f, rowWidth = 0.0f;
  if (!Widths(*scroll, view, row, viewWidth, rowWidth)) return;
  const bool overflows = rowWidth > viewWidth + 0.5f;
  if (!overflows) {
    // The row's left edge half the spare width in from the view's (its anchored position runs
    // from its anchor in the view to its pivot).
    row->anchoredPosition.x =
        (viewWidth - rowWidth) * 0.5f + row->pivot.x * rowWidth - row->anchorMin.x * viewWidth;
    scroll->StopMovement();
    scroll->horizontal = false;
    centring_ = true;
  } else if (centring_) {
    // Grown past its view (a narrower window): the row scrolls again, springing to its start.
    scroll->horizontal = true;
    centring_ = false;
  }
  const float p = overflows ? scroll->horizontalNormalizedPosition() : 0.0f;
  if (back) back->SetActive(overflows && p > kAtEnd);
  if (forward) forward->SetActive(overflows && p < 1.0f - kAtEnd);
}

}  // namespace engine
