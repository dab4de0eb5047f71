#pragma once
// The look of a pool ball's surface, as a function of the direction from its centre. Both the
// sphere texture and the flat panel picture are drawn from it, so they always agree.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class BallFace {
 public:
  explicit BallFace(int number);
  /// Colour (straight alpha, opaque) at unit direction `d` in the ball's own space; `aa` is the
  /// angular size (radians) of one sample, for smooth edges.
  Color Sample(const Vec3& d, float aa) const;
  /// Equirectangular texture for Mesh::Sphere's coordinates, premultiplied RGBA rows from the top.
  std::vector<std::uint8_t> SphereTexture(int width, int height) const;
  /// A lit picture of the ball seen from its number side, `size` pixels square, transparent around.
  std::vector<std::uint8_t> Picture(int size) const;

  static Color MainColor(int number);

 private:
  float NumberInk(float x, float y) const;
  int number_;
  Color color_;
  bool striped_;
  // The number's coverage bitmap, and the scale from disc coordinates (-1..1) to it.
  std::vector<std::uint8_t> ink_;
  int inkW_ = 0, inkH_ = 0;
  float inkScale_ = 0.0f;
};

}  // namespace engine
