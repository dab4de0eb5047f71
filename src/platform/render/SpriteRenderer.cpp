/*
 * Works out the drawn size, then the rectangle around the pivot, then its world box.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/Sprite.h"

namespace engine {

Vec2 SpriteRenderer::size() const {
  // A set size is ignored while the mode is Simple.
  if (drawMode == DrawMode::Simple || !sizeSet_) return sprite ? sprite->worldSize() : Vec2(0.0f);
  return size_;
}

void SpriteRenderer::SetSize(const Vec2& worldSize) {
  size_ = worldSize;
  sizeSet_ = true;
  if (drawMode == DrawMode::Simple) drawMode = DrawMode::Sliced;
}

Rect SpriteRenderer::localRect() const {
  Vec2 s = size();
  Vec2 pivot = sprite ? sprite->pivot : Vec2(0.5f);
  // Puts the pivot at the local origin: a centred 2 by 1 sprite starts at (-1, -0.5).
  return Rect{-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Bounds SpriteRenderer::bounds() const {
  Rect r = localRect();
  return WorldBounds(Bounds{Vec3(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f),
                            Vec3(r.width * 0.5f, r.height * 0.5f, 0.0f)});
}

}  // namespace engine
