#pragma once
// Draws a sprite on its object's local x-y plane (facing -z, as a quad does). Rotated by
// (90, 0, 0) it lies flat on the table, seen from the camera above.
#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace engine {

class Sprite;

class SpriteRenderer : public Renderer {
 public:
  enum class DrawMode {
    Simple,  ///< the sprite's own size
    Sliced,  ///< stretched to `size` (keeping a nine-slice border when the sprite has one)
    Tiled,   ///< repeated at its own size to fill `size`
  };

  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  DrawMode drawMode = DrawMode::Simple;
  bool flipX = false;
  bool flipY = false;

  /// The drawn size in world units (before the object's scale). Setting it in Simple mode
  /// switches to Sliced, so "draw it this big" just works.
  Vec2 size() const;
  void SetSize(const Vec2& worldSize);

  /// World bounds of the drawn rectangle (a flat box).
  Bounds bounds() const override;
  /// The drawn rectangle in the object's own plane: left, bottom, width, height.
  Rect localRect() const;

 private:
  Vec2 size_{0.0f};
  bool sizeSet_ = false;
};

}  // namespace engine
