/*
 * Fits a sprite to its element's rectangle and hands it to Draw2D in the chosen style. Draw takes
 * its rectangle from drawRect, so the aspect options apply to simple, sliced and filled images
 * alike.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace engine {

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  rt->SetSize(sprite->pixelSize());
}

Rect Image::drawRect() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return {};
  Rect r = rt->screenRect();
  if (!(preserveAspect || coverAspect) || !sprite) return r;
  Vec2 native = sprite->pixelSize();
  // A zero native size would divide by zero below.
  if (native.x <= 0 || native.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  // A 100x100 sprite in a 200x100 rectangle has fit 1 and cover 2: fitted it is 100x100, inset 50
  // at each side; covering it is 200x200, 50 past the top and bottom. With both options set, cover
  // wins.
  float fit = std::min(r.width / native.x, r.height / native.y);
  float cover = std::max(r.width / native.x, r.height / native.y);
  float scale = coverAspect ? cover : fit;
  Vec2 fitted = native * scale;
  return {r.x + (r.width - fitted.x) * 0.5f, r.y + (r.height - fitted.y) * 0.5f, fitted.x,
          fitted.y};
}

void Image::Draw() const {
  Rect r = drawRect();
  Color c = drawColor();
  switch (type) {
    case ImageType::Simple:
      Draw2D::Image(r, sprite, c);
      break;
    case ImageType::Sliced: {
      // Borders are authored at the reference resolution, so they scale with the canvas.
      const RectTransform* rt = rectTransform();
      float borderScale = rt ? rt->space().scale.y : 1.0f;
      Draw2D::Image(r, sprite, c, 0.0f, Vec2(0.5f), true, borderScale);
      break;
    }
    case ImageType::Filled: {
      FillStyle fill;
      fill.method = fillMethod;
      fill.amount = Clamp01(fillAmount);
      fill.origin = fillOrigin;
      fill.clockwise = fillClockwise;
      Draw2D::FilledImage(r, sprite, c, fill);
      break;
    }
  }
}

}  // namespace engine
