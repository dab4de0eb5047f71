/*
 * Works out where a UI element lies by walking up the tree. Resolve recurses through the parents
 * to the canvas root or the window, then places each element inside its parent's rectangle and
 * passes its own space down. The size, space and screen getters all go through it on each call and
 * nothing is cached, so a changed anchor, pivot, delta or scale shows in the next read. The
 * setters only rewrite anchors, size delta and position.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Screen.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace engine {

// Looks at the direct parent only; null when there is none or it has no RectTransform.
RectTransform* RectTransform::parentRect() const {
  Transform* parent = transform().parent();
  return parent ? parent->sceneObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return sceneObject().GetComponentInParent<Canvas>(); }

// A canvas nested under another RectTransform is not a root and is placed like any other element.
bool RectTransform::IsCanvasRoot() const { return GetComponent<Canvas>() && !parentRect(); }

void RectTransform::Resolve(UiSpace& space, Rect& rect) const {
  if (IsCanvasRoot()) {
    const Canvas* c = GetComponent<Canvas>();
    Vec2 s = c->size();
    space = c->space();
    // Centred on the origin: an 800 by 600 canvas gives {-400, -300, 800, 600}.
    rect = {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    return;
  }
  UiSpace parentSpace;
  Rect parentRect;
  if (const RectTransform* parent = this->parentRect()) {
    parent->Resolve(parentSpace, parentRect);
  } else {
    // An element outside any canvas lays out against the window, one unit per pixel.
    Vec2 screen(Screen::width, Screen::height);
    parentSpace = {screen * 0.5f, Vec2(1.0f)};
    parentRect = {-screen.x * 0.5f, -screen.y * 0.5f, screen.x, screen.y};
  }
  RectPlacement p =
      RectLayout::Place(parentRect, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
  Vec3 scale = transform().localScale();
  space = parentSpace.Child(p.pivotPosition, Vec2(scale.x, scale.y));
  rect = p.rect;
}

Rect RectTransform::rect() const {
  UiSpace space;
  Rect r;
  Resolve(space, r);
  return r;
}

Vec2 RectTransform::size() const {
  Rect r = rect();
  return {r.width, r.height};
}

UiSpace RectTransform::space() const {
  UiSpace space;
  Rect r;
  Resolve(space, r);
  return space;
}

Rect RectTransform::screenRect() const {
  UiSpace space;
  Rect r;
  Resolve(space, r);
  return space.ToScreen(r);
}

bool RectTransform::ScreenPointToLocalPoint(const Vec2& screenPoint, Vec2& local,
                                            const Camera*) const {
  return space().ToLocal(screenPoint, local);
}

bool RectTransform::ContainsScreenPoint(const Vec2& screenPoint) const {
  return screenRect().Contains(screenPoint);
}

// SizeDeltaFor takes both dimensions, so the current size fills in the other axis, and only the
// requested component is stored.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float newSize) {
  Rect parent =
      parentRect() ? parentRect()->rect() : Rect{0, 0, float(Screen::width), float(Screen::height)};
  Vec2 current = size();
  current[axis] = newSize;
  sizeDelta[axis] = RectLayout::SizeDeltaFor(parent, anchorMin, anchorMax, current)[axis];
}

void RectTransform::SetSize(const Vec2& newSize) {
  SetSizeWithCurrentAnchors(0, newSize.x);
  SetSizeWithCurrentAnchors(1, newSize.y);
}

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
  anchorMin = min;
  anchorMax = max;
}

// With left 10, right 30 and pivot 0.5, sizeDelta.x is -40 and anchoredPosition.x is 10 - 20 =
// -10.
void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = Vec2(0.0f);
  anchorMax = Vec2(1.0f);
  sizeDelta = Vec2(-(left + right), -(bottom + top));
  // With the pivot where it is, the anchored position that leaves those margins.
  anchoredPosition = Vec2(left - (left + right) * pivot.x, bottom - (bottom + top) * pivot.y);
}

}  // namespace engine
