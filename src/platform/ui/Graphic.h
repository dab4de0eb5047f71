#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class RectTransform;

/// A drawn UI element (image, text). Its colour is its own; `tint` is laid over it by the control
/// that owns it (a button darkens its graphic while pressed) so the two never overwrite each other.
class Graphic : public Component {
 public:
  Color color = Color::White();
  /// Touches stop at this graphic (and go to the control it belongs to).
  bool raycastTarget = true;
  Color tint = Color::White();

  RectTransform* rectTransform() const;
  /// The colour the graphic is drawn with: colour, tint and the alpha of enclosing canvas groups.
  Color drawColor() const;
  /// The product of the alphas of the canvas groups around this graphic.
  float groupAlpha() const;
  /// Whether the point (screen pixels) lands on this graphic: a raycast target, shown, inside its
  /// rectangle and inside every clipping mask above it, and no canvas group blocks it.
  bool Raycast(const Vec2& screenPoint) const;
  /// The clip rectangle of the masks above, in screen pixels; false when nothing clips.
  bool ClipRect(Rect& clip) const;

  /// Draws the graphic through Draw2D.
  virtual void Draw() const = 0;
};

}  // namespace engine
