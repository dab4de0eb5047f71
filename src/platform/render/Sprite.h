#pragma once
// A picture to draw: a region of a texture with a pivot, a size in pixels and a scale to world
// units. Sprites from art files know their pixel size before (and without) being rasterised.
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace engine {

class Texture;

class Sprite {
 public:
  /// The whole texture, or a region of it in texture pixels (origin at the bottom left).
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture,
                                        float pixelsPerUnit = 100.0f, Vec2 pivot = Vec2(0.5f));
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& region,
                                        float pixelsPerUnit = 100.0f, Vec2 pivot = Vec2(0.5f));
  /// A sprite whose texture has more pixels than it measures (art rasterised above its size).
  static std::shared_ptr<Sprite> CreateSized(std::shared_ptr<Texture> texture, Vec2 pixelSize,
                                             float pixelsPerUnit = 100.0f, Vec2 pivot = Vec2(0.5f));

  std::string name;
  /// Sprite pixels per world unit (1 unit = 1 metre on the table).
  float pixelsPerUnit = 100.0f;
  /// 0..1 of the sprite, (0.5, 0.5) is the centre.
  Vec2 pivot{0.5f};
  /// Nine-slice border in sprite pixels: left, bottom, right, top.
  Vec4 border{0.0f};

  Vec2 pixelSize() const { return pixelSize_; }
  Vec2 worldSize() const { return pixelSize_ / pixelsPerUnit; }
  /// The region of the texture in 0..1, origin at the bottom left.
  const Rect& uv() const { return uv_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }

 private:
  std::shared_ptr<Texture> texture_;
  Vec2 pixelSize_{0.0f};
  Rect uv_{0, 0, 1, 1};
};

}  // namespace engine
