/*
 * Builds sprites from a texture, either as a region measured in its pixels or with a pixel size
 * given separately. The whole-texture form passes its full rectangle to the region form.
 */
#include "platform/render/Sprite.h"

#include "platform/render/Texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit,
                                       Vec2 pivot) {
  // Measured before the texture is moved away below; a null one gives an empty region.
  Rect whole{0, 0, texture ? float(texture->width()) : 0.0f,
             texture ? float(texture->height()) : 0.0f};
  return Create(std::move(texture), whole, pixelsPerUnit, pivot);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& region,
                                       float pixelsPerUnit, Vec2 pivot) {
  auto sprite = std::make_shared<Sprite>();
  sprite->pixelsPerUnit = pixelsPerUnit;
  sprite->pivot = pivot;
  sprite->pixelSize_ = Vec2(region.width, region.height);
  // Pixels become fractions: x 64 and width 32 in a 256-wide texture give 0.25 and 0.125.
  // Otherwise uv_ stays the full 0..1.
  if (texture && texture->width() > 0 && texture->height() > 0) {
    float w = float(texture->width()), h = float(texture->height());
    sprite->uv_ = Rect{region.x / w, region.y / h, region.width / w, region.height / h};
    sprite->name = texture->name();
  }
  sprite->texture_ = std::move(texture);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::CreateSized(std::shared_ptr<Texture> texture, Vec2 pixelSize,
                                            float pixelsPerUnit, Vec2 pivot) {
  auto sprite = std::make_shared<Sprite>();
  sprite->pixelsPerUnit = pixelsPerUnit;
  sprite->pivot = pivot;
  sprite->pixelSize_ = pixelSize;
  if (texture) sprite->name = texture->name();
  sprite->texture_ = std::move(texture);
  return sprite;
}

}  // namespace engine
