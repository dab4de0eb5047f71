/*
 * Moves the content by writing its anchoredPosition, from the finger while dragging and from one
 * ScrollMotion per axis otherwise. The drag handlers record a start point and place the content
 * relative to it; OnLateUpdate then either tracks the drag speed or runs the glide and spring, and
 * reports changes to listeners. Ranges are measured in viewport units, while positions and speeds
 * are in the content's anchored units, so values crossing between them go through ContentUnits.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

// Goes through screen pixels because content and viewport may have different scales and parents.
// Both corners use the same viewport space, so only the first conversion is checked.
bool ScrollRect::Bounds(Rect& view, Rect& contentRect) const {
  RectTransform* v = View();
  RectTransform* c = content.get();
  if (!v || !c) return false;
  view = v->rect();
  UiSpace viewSpace = v->space();
  Rect onScreen = c->screenRect();
  Vec2 lo, hi;
  if (!viewSpace.ToLocal(Vec2(onScreen.x, onScreen.y), lo)) return false;
  viewSpace.ToLocal(Vec2(onScreen.x + onScreen.width, onScreen.y + onScreen.height), hi);
  contentRect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return true;
}

// Pixels per viewport unit divided by pixels per unit of the content's parent. At 2 and 4 the
// factor is 0.5: ten viewport units are 20 pixels, or five anchored units. A parent scale of zero
// leaves the factor at 1 instead of dividing by it.
Vec2 ScrollRect::ContentUnits() const {
  RectTransform* v = View();
  RectTransform* c = content.get();
  if (!v || !c) return Vec2(1.0f);
  Vec2 viewScale = v->space().scale;
  RectTransform* parent = c->parentRect();
  Vec2 parentScale = parent ? parent->space().scale : Vec2(1.0f);
  Vec2 k(1.0f);
  for (int i = 0; i < 2; ++i)
    if (parentScale[i] != 0.0f) k[i] = viewScale[i] / parentScale[i];
  return k;
}

// The result is the correction to add, not the overshoot, so its sign points back into range.
// Unrestricted movement reports zero and so never springs back.
Vec2 ScrollRect::Offset(const Vec2& delta) const {
  Rect view, c;
  if (!Bounds(view, c)) return Vec2(0.0f);
  Vec2 pivot = content->pivot;
  Vec2 offset(0.0f);
  if (movementType == ScrollMovement::Unrestricted) return offset;
  offset.x = ScrollMotion::Offset(c.x + delta.x, c.width, view.x, view.width, pivot.x);
  offset.y = ScrollMotion::Offset(c.y + delta.y, c.height, view.y, view.height, pivot.y);
  return offset;
}

float ScrollRect::NormalizedOnAxis(int axis) const {
  Rect view, c;
  if (!Bounds(view, c)) return 0.0f;
  float viewMin = axis == 0 ? view.x : view.y;
  float viewSize = axis == 0 ? view.width : view.height;
  float contentMin = axis == 0 ? c.x : c.y;
  float contentSize = axis == 0 ? c.width : c.height;
  // Content that fits has no hidden length to divide by, so the answer is simply one end or the
  // other.
  if (contentSize <= viewSize) return viewMin > contentMin ? 1.0f : 0.0f;
  // With the view starting at 0 and 100 wide, content starting at -50 and 300 wide gives 50 / 200
  // = 0.25.
  return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedOnAxis(int axis, float value) {
  Canvas::ForceUpdateCanvases();
  Rect view, c;
  if (!Bounds(view, c)) return;
  float viewMin = axis == 0 ? view.x : view.y;
  float hidden = std::max(0.0f, (axis == 0 ? c.width - view.width : c.height - view.height));
  float contentMin = axis == 0 ? c.x : c.y;
  float wantedMin = viewMin - value * hidden;
  content->anchoredPosition[axis] += (wantedMin - contentMin) * ContentUnits()[axis];
}

Vec2 ScrollRect::normalizedPosition() const { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }

void ScrollRect::SetNormalizedPosition(const Vec2& position) {
  SetNormalizedOnAxis(0, position.x);
  SetNormalizedOnAxis(1, position.y);
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedOnAxis(0, value); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedOnAxis(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedOnAxis(1, value); }

Vec2 ScrollRect::velocity() const { return {motion_[0].velocity, motion_[1].velocity}; }

void ScrollRect::SetVelocity(const Vec2& v) {
  motion_[0].velocity = v.x;
  motion_[1].velocity = v.y;
}

void ScrollRect::StopMovement() { SetVelocity(Vec2(0.0f)); }

// The public settings can change at any time, so they are copied before the motions are used.
// Velocity is left out, as it is the motions' own state.
void ScrollRect::SyncSettings() {
  for (ScrollMotion& m : motion_) {
    m.movement = movementType;
    m.elasticity = elasticity;
    m.inertia = inertia;
    m.decelerationRate = decelerationRate;
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  // A finger on the view catches the gliding content; a small wobble is not yet a drag, so
  // buttons inside the view still get their clicks.
  StopMovement();
  eventData.useDragThreshold = true;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  RectTransform* v = View();
  if (!v || !content) return;
  Canvas::ForceUpdateCanvases();
  // Measured from where the finger went down, so the content stays under the finger once the
  // drag threshold is passed instead of lagging by it.
  if (!v->ScreenPointToLocalPoint(eventData.pressPosition, pointerStart_)) return;
  // OnDrag works from these two start values rather than adding up steps, so the rubber band's
  // resistance does not compound from one event to the next.
  contentStart_ = content->anchoredPosition;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  RectTransform* v = View();
  if (!dragging_ || !v || !content) return;
  Vec2 local;
  if (!v->ScreenPointToLocalPoint(eventData.position, local)) return;
  SyncSettings();
  Vec2 k = ContentUnits();
  Vec2 current = content->anchoredPosition;
  Vec2 wanted = contentStart_ + (local - pointerStart_) * k;
  // Offset expects a move in viewport units, hence the division; its result is multiplied by the
  // factor again below. Elastic example with factor 1 and a 300 wide view: content at its left end
  // pulled 30 right has offset -30 and is shown about 15.6 along.
  Vec2 offset = Offset((wanted - current) / k);
  Rect view, c;
  Bounds(view, c);
  Vec2 viewSize(view.width, view.height);
  Vec2 next = current;
  for (int axis = 0; axis < 2; ++axis)
    if (AxisOn(axis))
      next[axis] =
          motion_[axis].Dragged(wanted[axis], offset[axis] * k[axis], viewSize[axis] * k[axis]);
  content->anchoredPosition = next;
}

// The speed gathered by Track stays in the motions, and the next OnLateUpdate starts the glide
// from it.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  StopMovement();
}

void ScrollRect::OnLateUpdate() {
  RectTransform* c = content.get();
  if (!c || !View()) return;
  Canvas::ForceUpdateCanvases();
  SyncSettings();
  // Unscaled time keeps scrolling alive while the game's time scale is zero.
  float dt = Time::unscaledDeltaTime;
  Vec2 k = ContentUnits();
  Vec2 position = c->anchoredPosition;
  if (!dragging_) {
    Vec2 offset = Offset(Vec2(0.0f));
    for (int axis = 0; axis < 2; ++axis) {
      if (!AxisOn(axis)) {
        // Clearing the speed keeps an old glide from resuming when the axis is switched on again.
        motion_[axis].velocity = 0.0f;
        continue;
      }
      position[axis] = motion_[axis].Release(position[axis], offset[axis] * k[axis], dt);
    }
    // Release can glide past an end within this frame, so the range is checked again at the new
    // position. A glide of 12 with 5 left to the end is pulled back by 7 before it is shown.
    if (movementType == ScrollMovement::Clamped)
      position += Offset((position - c->anchoredPosition) / k) * k;
    c->anchoredPosition = position;
  } else {
    // OnDrag has already moved the content, so the speed comes from its distance since the last
    // late update.
    for (int axis = 0; axis < 2; ++axis)
      if (AxisOn(axis)) motion_[axis].Track(previousPosition_[axis], position[axis], dt);
  }

  Rect view, bounds;
  // Measured again after the move so that the comparison sees the final geometry. A resized view
  // or content counts as a change even when the position stays put, and the first pass always
  // reports.
  Bounds(view, bounds);
  bool changed = !hasPrevious_ || c->anchoredPosition != previousPosition_ ||
                 !(view == previousView_) || !(bounds == previousContent_);
  hasPrevious_ = true;
  // Stored before the listeners run, so content moved by a listener is compared with the old
  // position next frame.
  previousPosition_ = c->anchoredPosition;
  previousView_ = view;
  previousContent_ = bounds;
  if (changed) onValueChanged.Invoke(normalizedPosition());
}

}  // namespace engine
