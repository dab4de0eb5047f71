#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/RectLayout.h"

namespace engine {

class Camera;
class Canvas;

/// The layout rectangle of a UI object, relative to its parent's rectangle: anchors (0..1 of
/// the parent), a pivot (0..1 of itself), the pivot's position from the anchors and the size
/// beyond the anchors' span. The object's Transform scale scales it about its pivot (and its
/// children with it). Units are the canvas's layout units; y grows upwards.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f};

  /// The rectangle relative to the pivot, in layout units.
  Rect rect() const;
  Vec2 size() const;
  /// The space the rectangle lives in (its pivot and scale on screen).
  UiSpace space() const;
  /// The rectangle on screen, in pixels, origin bottom left.
  Rect screenRect() const;
  /// Converts a screen point to a point relative to the pivot, in layout units. False when the
  /// object is scaled to nothing. `camera` is for canvases drawn by a camera; ours draw over the
  /// screen, so any camera (or none) gives the same answer.
  bool ScreenPointToLocalPoint(const Vec2& screenPoint, Vec2& local,
                               const Camera* camera = nullptr) const;
  bool ContainsScreenPoint(const Vec2& screenPoint) const;

  /// 0: width, 1: height. Keeps the anchors and changes the size delta.
  void SetSizeWithCurrentAnchors(int axis, float size);
  void SetSize(const Vec2& size);
  /// Anchors and pivot in one call (fills the parent when given (0,0), (1,1)).
  void SetAnchors(const Vec2& min, const Vec2& max);
  /// Fills the parent, less the given margins.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  /// The nearest RectTransform above this one, or none.
  RectTransform* parentRect() const;
  /// The canvas this element belongs to, or none.
  Canvas* canvas() const;

 private:
  bool IsCanvasRoot() const;
  /// This element's space and rectangle in one walk up the tree.
  void Resolve(UiSpace& space, Rect& rect) const;
};

}  // namespace engine
