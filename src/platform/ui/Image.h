#pragma once
#include <memory>

#include "platform/render/Draw2D.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class ImageType {
  Simple,  ///< the sprite stretched over the rectangle
  Sliced,  ///< nine-slice: the sprite's border keeps its size
  Filled,  ///< shown up to `fillAmount` (bars, the radial shot timer)
};

/// A sprite (or a plain colour when it has none) over the element's rectangle.
class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  /// A FillOrigin value: where the fill starts (radial: the edge the sweep starts from).
  int fillOrigin = static_cast<int>(FillOrigin::RadialTop);
  /// 0..1 of the image shown when filled; values outside are taken as the nearest end.
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  /// Keep the sprite's proportions: draw it as large as fits, centred in the rectangle.
  bool preserveAspect = false;
  /// Keep the sprite's proportions and cover the whole rectangle, centred, the overflow past its
  /// edges drawn too: for backgrounds that fill a screen of any shape (the screen's edge cuts
  /// them).
  bool coverAspect = false;

  /// Sizes the rectangle to the sprite's pixel size.
  void SetNativeSize();
  /// The screen rectangle the picture covers (smaller than the element's with `preserveAspect`,
  /// larger with `coverAspect`).
  Rect drawRect() const;
  void Draw() const override;
};

}  // namespace engine
