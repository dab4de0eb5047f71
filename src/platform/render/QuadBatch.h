#pragma once
// Textured, coloured triangles collected on the CPU and drawn in as few GL calls as the
// texture and clip changes allow. The 2D layer and the world's sprites both draw through it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Texture;

class QuadBatch {
 public:
  struct Vertex {
    float x, y, z;
    float u, v;               ///< GL texture coordinates (v = 0 is the texture's top row)
    std::uint8_t r, g, b, a;  ///< premultiplied colour
  };
  struct Segment {
    std::shared_ptr<Texture> texture;
    std::optional<Rect> clip;  ///< scissor in window pixels
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };

  QuadBatch() = default;
  // It owns GL buffers: a copy would draw with names the original deletes.
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  void Clear();
  /// Where the next triangles go; a change of texture or clip starts a new segment.
  void SetTexture(const std::shared_ptr<Texture>& texture);
  void SetClip(const std::optional<Rect>& clip);
  /// Two triangles p0 p1 p2, p0 p2 p3 (corners in order around the quad).
  void AddQuad(const Vec3 p[4], const Vec2 uv[4], const Color& color);
  void AddTriangle(const Vec3 p[3], const Vec2 uv[3], const Color& color);

  bool empty() const { return vertices_.empty(); }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<Segment>& segments() const { return segments_; }

  /// Draws segments [first, last) (all of them by default) with the sprite program bound by the
  /// caller (needs GL). The vertices go to the GPU once for however many calls a frame makes.
  /// `mirrorHeight`: the target's height when it is drawn upside down (its clips mirror too).
  void Draw(std::size_t first = 0, std::size_t last = SIZE_MAX, int mirrorHeight = 0);
  ~QuadBatch();

  /// A box of the target's pixels (x, y from the bottom left, width, height) no drawing goes
  /// outside while it is set, the caller's scissor test on: segments' own clips are cut to it.
  struct Box {
    int x = 0, y = 0, width = 0, height = 0;
  };
  static void Confine(const std::optional<Box>& box) { confined_ = box; }

 private:
  Segment& Current();
  static inline std::optional<Box> confined_;
  std::vector<Vertex> vertices_;
  std::vector<Segment> segments_;
  std::shared_ptr<Texture> texture_;
  std::optional<Rect> clip_;
  unsigned vao_ = 0, vbo_ = 0;
  std::uint64_t glGeneration_ = 0;
  std::size_t capacity_ = 0;
  bool uploaded_ = false;  // the GPU's buffer holds vertices_ as they are
};

/// Premultiplied 8-bit colour of a straight colour.
void PremultipliedBytes(const Color& c, std::uint8_t out[4]);

}  // namespace engine
