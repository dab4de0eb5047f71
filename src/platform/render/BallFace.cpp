/*
 * Computes the colour of a ball at a direction from its centre and fills two kinds of image with
 * it. The constructor rasterises the number once into a coverage bitmap; Sample then layers base
 * colour, stripe, disc and ink for one direction, reading that bitmap through NumberInk.
 * SphereTexture and Picture both turn a pixel centre into a unit direction and hand it to Sample,
 * with the size of one pixel as the width of the soft edges. After construction nothing changes,
 * so both can be called in any order.
 */
#include "platform/render/BallFace.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/Font.h"
#include "platform/render/Mesh.h"

namespace engine {

namespace {
const Color kIvory(0.97f, 0.96f, 0.91f);
const Color kInk(0.07f, 0.07f, 0.08f);
const Color kDot(0.78f, 0.12f, 0.12f);
constexpr float kBandHalf = 0.50f;    // latitude of the stripe's edges, radians
constexpr float kDiscRadius = 0.43f;  // angular radius of the number disc
constexpr float kDotRadius = 0.075f;  // the cue ball's dot
constexpr int kInkPx = 72;

// The cubic has zero slope at both ends, so edges blend without a visible crease. The two edges
// must differ, which means a caller of Inside needs w above 0. On the boundary itself, x = 0, t is
// 0.5 and Inside gives 0.5.
float Smooth(float edge0, float edge1, float x) {
  float t = Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}
/// 1 inside (x < 0), 0 outside, smooth over +-w.
float Inside(float x, float w) { return 1.0f - Smooth(-w, w, x); }
Color Mix(const Color& a, const Color& b, float t) {
  return Color(Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t));
}
// Clamping comes first because lit colours can exceed 1 and would wrap in a byte. 0.5 becomes
// 127.5 and rounds to 128.
std::uint8_t Byte(float v) { return std::uint8_t(std::lround(Clamp01(v) * 255.0f)); }
}  // namespace

Color BallFace::MainColor(int number) {
  static const Color colors[8] = {
      Color::Hex(0xF6F3E8),  // cue
      Color::Hex(0xF3C316),  // 1 yellow
      Color::Hex(0x1E4BB8),  // 2 blue
      Color::Hex(0xD3242B),  // 3 red
      Color::Hex(0x5A2C8C),  // 4 purple
      Color::Hex(0xF27A1A),  // 5 orange
      Color::Hex(0x138A4B),  // 6 green
      Color::Hex(0x7C1F22),  // 7 maroon
  };
  // 8 is handled before the table, which ends at index 7. The stripes fold onto the solids: 9
  // takes entry 1 and 15 takes entry 7.
  if (number == 8) return Color::Hex(0x141416);
  if (number <= 0 || number > 15) return colors[0];
  return colors[number > 8 ? number - 8 : number];
}

BallFace::BallFace(int number)
    : number_(number), color_(MainColor(number)), striped_(number >= 9 && number <= 15) {
  // With no bitmap, NumberInk returns 0 everywhere.
  if (number_ <= 0) return;
  Font::Bitmap ink = Font::RenderStandalone(Font::BoldPath(), std::to_string(number_), kInkPx);
  inkW_ = ink.width;
  inkH_ = ink.height;
  ink_ = std::move(ink.coverage);
  // The number fills about half the disc's height, and never more than three quarters of its width.
  if (inkW_ > 0 && inkH_ > 0) inkScale_ = std::max(float(inkH_) / 1.05f, float(inkW_) / 1.45f);
}

float BallFace::NumberInk(float x, float y) const {
  if (ink_.empty() || inkScale_ <= 0.0f) return 0.0f;
  // Disc units become bitmap pixels, with y negated because bitmap rows run downwards. The last
  // half pixel accounts for pixel centres: in a bitmap 40 wide, x = 0 gives 19.5, midway between
  // columns 19 and 20.
  float bx = x * inkScale_ + inkW_ * 0.5f - 0.5f, by = -y * inkScale_ + inkH_ * 0.5f - 0.5f;
  int x0 = int(std::floor(bx)), y0 = int(std::floor(by));
  float fx = bx - x0, fy = by - y0;
  // Neighbours outside the bitmap count as empty, so the blend can read one pixel past the border
  // and the glyph's edge fades out.
  auto at = [&](int px, int py) -> float {
    if (px < 0 || py < 0 || px >= inkW_ || py >= inkH_) return 0.0f;
    return ink_[std::size_t(py) * inkW_ + px] / 255.0f;
  };
  float top = Lerp(at(x0, y0), at(x0 + 1, y0), fx),
        bottom = Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx);
  return Lerp(top, bottom, fy);
}

Color BallFace::Sample(const Vec3& d, float aa) const {
  Color c = striped_ || number_ == 0 ? kIvory : color_;
  // The clamp keeps rounding just past 1 from making asin return NaN. The stripe is the band where
  // the latitude, either side of the equator, is under kBandHalf.
  if (striped_) c = Mix(c, color_, Inside(std::abs(std::asin(Clamp(d.y, -1, 1))) - kBandHalf, aa));
  const Vec3 up(0, 1, 0);
  // The marks are painted at both the +z and -z poles; right turns with n, so the number reads the
  // right way round on either side.
  for (float side : {1.0f, -1.0f}) {
    Vec3 n(0, 0, side);
    float angle = std::acos(Clamp(Dot(d, n), -1, 1));
    if (number_ == 0) {
      c = Mix(c, kDot, Inside(angle - kDotRadius, aa));
      continue;
    }
    float disc = Inside(angle - kDiscRadius, aa);
    if (disc <= 0.0f) continue;
    c = Mix(c, kIvory, disc);
    // Seen from outside with the north pole up, screen right on the disc is n x up.
    Vec3 right = Cross(n, up);
    // A point on the disc's rim lies sin(0.43), about 0.417, from the axis, so dividing by s puts
    // the rim at 1 in NumberInk's coordinates.
    float s = std::sin(kDiscRadius);
    c = Mix(c, kInk, disc * NumberInk(Dot(d, right) / s, Dot(d, up) / s));
  }
  return c;
}

std::vector<std::uint8_t> BallFace::SphereTexture(int width, int height) const {
  std::vector<std::uint8_t> px(std::size_t(width) * height * 4);
  // One row of the texture spans this much latitude.
  float aa = kPi / float(height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Vec3 d = Mesh::SphereDirection((x + 0.5f) / width, (y + 0.5f) / height);
      Color c = Sample(d, aa);
      std::uint8_t* p = &px[(std::size_t(y) * width + x) * 4];
      p[0] = Byte(c.r);
      p[1] = Byte(c.g);
      p[2] = Byte(c.b);
      p[3] = 255;
    }
  return px;
}

std::vector<std::uint8_t> BallFace::Picture(int size) const {
  std::vector<std::uint8_t> px(std::size_t(size) * size * 4, 0);
  const Vec3 light = Normalize(Vec3(-0.45f, 0.6f, 0.75f));
  // Halfway between the light and the viewer on +z; the highlight peaks where the normal points
  // this way.
  const Vec3 half = Normalize(light + Vec3(0, 0, 1));
  float aa = 2.0f / float(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float sx = (x + 0.5f) / size * 2 - 1, sy = 1 - (y + 0.5f) / size * 2;
      float r = std::sqrt(sx * sx + sy * sy);
      // The distance inside the rim, in pixels, plus a half: alpha is 0.5 on the rim and reaches 1
      // half a pixel inside it.
      float alpha = Clamp01((1.0f - r) * size * 0.5f + 0.5f);
      if (alpha <= 0.0f) continue;
      // Antialiased rim pixels can have r above 1, where the root below would be NaN. They are
      // pulled in to radius 0.999 and shaded as the nearest point of the ball.
      float rr = std::min(r, 0.999f);
      float nz = std::sqrt(1 - rr * rr);
      Vec3 n = r > 0.999f ? Vec3(sx / r * rr, sy / r * rr, nz) : Vec3(sx, sy, nz);
      // The number side faces the viewer: screen right is -x of the ball, up is +y, +z toward us.
      Color base = Sample(Normalize(Vec3(-n.x, n.y, n.z)), aa);
      float diffuse = 0.38f + 0.62f * std::max(0.0f, Dot(n, light));
      float specular = 0.55f * std::pow(std::max(0.0f, Dot(n, half)), 48.0f);
      std::uint8_t* p = &px[(std::size_t(y) * size + x) * 4];
      // The highlight is added before multiplying by alpha, so it fades at the rim too and the
      // result is premultiplied.
      p[0] = Byte((base.r * diffuse + specular) * alpha);
      p[1] = Byte((base.g * diffuse + specular) * alpha);
      p[2] = Byte((base.b * diffuse + specular) * alpha);
      p[3] = Byte(alpha);
    }
  return px;
}

}  // namespace engine
