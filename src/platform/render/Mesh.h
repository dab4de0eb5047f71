#pragma once
// Triangle meshes: the UV sphere the balls use, boxes and quads. Kept on the CPU (bounds,
// tests) and uploaded to the GPU on first draw.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Mesh {
 public:
  struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;  ///< GL texture coordinates: v = 0 is the texture's top row
  };

  /// A sphere of diameter 1 (radius 0.5) around the origin. u runs once around y, v from the
  /// north pole (0) to the south pole (1); `SphereDirection` gives the point of any (u, v).
  static std::shared_ptr<Mesh> Sphere(int segments = 48, int rings = 24);
  /// A box of the given size centred on the origin.
  static std::shared_ptr<Mesh> Box(const Vec3& size = Vec3(1.0f));
  /// A 1x1 square in the x-y plane facing -z, centred on the origin.
  static std::shared_ptr<Mesh> Quad();

  /// Unit direction from the sphere's centre of texture coordinate (u, v).
  static Vec3 SphereDirection(float u, float v);

  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  std::string name;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  /// Closed meshes are drawn with back faces culled; open ones from both sides.
  bool closed = true;
  /// Made by Sphere(): drawn as an exact sphere (ray-cast on a screen-facing quad) rather than
  /// as its triangles, which at a ball's size on screen would cost far more than they show.
  bool sphere = false;

  /// Axis-aligned bounds of the vertices, in the mesh's own space.
  Bounds bounds() const;
  /// Marks the vertices changed, so the next draw uploads them again.
  void MarkChanged() {
    uploaded_ = false;
    ++version_;
  }
  std::uint64_t version() const { return version_; }
  /// Draws the triangles with the program bound by the caller (needs GL).
  void Draw();

 private:
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::uint64_t glGeneration_ = 0;
  bool uploaded_ = false;
  std::uint64_t version_ = 0;
};

}  // namespace engine
