/*
 * Works out what drawn UI elements have in common: their final colour, the clip rectangle over
 * them, and whether a screen point hits them. Group alpha, clipping and blocking are found by
 * walking up the parent chain on each call, so a changed mask or canvas group counts at the next
 * call.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

// All four edges are computed before `out` is written, so `out` may be the same object as `a`, as
// in ClipRect. Without overlap the size is clamped to zero.
bool Intersect(const Rect& a, const Rect& b, Rect& out) {
  float x0 = std::max(a.x, b.x);
  float y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width);
  float y1 = std::min(a.y + a.height, b.y + b.height);
  out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  return x1 > x0 && y1 > y0;
}

}  // namespace

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

float Graphic::groupAlpha() const {
  float alpha = 1.0f;
  for (const Transform* t = &transform(); t; t = t->parent())
    for (CanvasGroup* g : t->sceneObject().GetComponents<CanvasGroup>())
      if (g->enabled()) alpha *= g->alpha;
  return alpha;
}

Color Graphic::drawColor() const {
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha()};
}

bool Graphic::ClipRect(Rect& clip) const {
  bool clipped = false;
  // Starts at the parent, so a mask on this object does not clip its own graphic.
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    const SceneObject& o = t->sceneObject();
    RectMask2D* mask = o.GetComponent<RectMask2D>();
    RectTransform* rt = o.GetComponent<RectTransform>();
    if (!mask || !mask->enabled() || !rt) continue;
    Rect r = rt->screenRect();
    if (clipped) {
      Intersect(clip, r, clip);
    } else {
      clip = r;
      clipped = true;
    }
  }
  return clipped;
}

bool Graphic::Raycast(const Vec2& screenPoint) const {
  if (!raycastTarget || !isActiveAndEnabled()) return false;
  const RectTransform* rt = rectTransform();
  if (!rt || !rt->ContainsScreenPoint(screenPoint)) return false;
  Rect clip;
  if (ClipRect(clip) && !clip.Contains(screenPoint)) return false;
  for (const Transform* t = &transform(); t; t = t->parent())
    for (CanvasGroup* g : t->sceneObject().GetComponents<CanvasGroup>())
      if (g->enabled() && !g->blocksRaycasts) return false;
  return true;
}

}  // namespace engine
