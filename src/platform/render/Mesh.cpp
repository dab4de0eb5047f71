/*
 * Generates sphere, box and quad geometry in memory and draws it through OpenGL. The shape
 * builders touch no GL state, so they work without a context; GL objects are created at the first
 * Draw, which needs a current one. Draw and the destructor compare the mesh's stored generation
 * with GlState::generation, so object names from an earlier generation are neither used nor
 * deleted.
 */
#include "platform/render/Mesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/GlState.h"

namespace engine {

Vec3 Mesh::SphereDirection(float u, float v) {
  float theta = v * kPi;       // from the north pole
  float phi = u * 2.0f * kPi;  // around y
  float ring = std::sin(theta);
  return Vec3(ring * std::cos(phi), std::cos(theta), ring * std::sin(phi));
}

std::shared_ptr<Mesh> Mesh::Sphere(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "sphere";
  mesh->sphere = true;
  for (int i = 0; i <= rings; ++i) {
    float v = float(i) / float(rings);
    // The column at u = 1 repeats the positions of u = 0, so the texture can end at the seam
    // instead of running backwards across the last quad.
    for (int j = 0; j <= segments; ++j) {
      float u = float(j) / float(segments);
      Vec3 d = SphereDirection(u, v);
      mesh->vertices.push_back(Vertex{d * 0.5f, d, Vec2(u, v)});
    }
  }
  // Rows run from the north pole down; each quad is wound counter-clockwise seen from outside.
  int row = segments + 1;
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      std::uint32_t a = std::uint32_t(i * row + j), b = a + 1, c = a + row, d = c + 1;
      // At the poles one edge of the quad shrinks to a point, so that triangle is skipped: 3
      // segments and 2 rings give 12 vertices but 6 triangles.
      if (i != 0) mesh->indices.insert(mesh->indices.end(), {a, b, c});
      if (i != rings - 1) mesh->indices.insert(mesh->indices.end(), {b, d, c});
    }
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Box(const Vec3& size) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "box";
  Vec3 h = size * 0.5f;
  // Each face: its normal and two in-plane axes with axisU x axisV = normal.
  struct Face {
    Vec3 n, a, b;
  };
  const Face faces[6] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const Face& f : faces) {
    std::uint32_t base = std::uint32_t(mesh->vertices.size());
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Vec2& c : corners) {
      // Multiplied per component: for size (2, 4, 6), h is (1, 2, 3) and the first corner of the
      // +x face lands at (1, -2, 3). Corners are not shared between faces, which keeps each normal
      // flat.
      Vec3 p = (f.n + f.a * c.x + f.b * c.y) * h;
      mesh->vertices.push_back(Vertex{p, f.n, Vec2((c.x + 1) * 0.5f, 1.0f - (c.y + 1) * 0.5f)});
    }
    mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Quad() {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "quad";
  mesh->closed = false;
  const Vec3 n(0, 0, -1);
  mesh->vertices = {
      {{0.5f, -0.5f, 0}, n, {1, 1}},
      {{-0.5f, -0.5f, 0}, n, {0, 1}},
      {{-0.5f, 0.5f, 0}, n, {0, 0}},
      {{0.5f, 0.5f, 0}, n, {1, 0}},
  };
  mesh->indices = {0, 1, 2, 0, 2, 3};
  return mesh;
}

Bounds Mesh::bounds() const {
  if (vertices.empty()) return Bounds{};
  // Inverted start values let the first vertex replace both; the result is a centre and half
  // extents.
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Vertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Mesh::~Mesh() {
  // After a generation change these numbers could name another mesh's objects, so they are left
  // alone.
  if (vao_ && glGeneration_ == GlState::generation) {
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
  }
}

void Mesh::Draw() {
  if (indices.empty()) return;
  if (glGeneration_ != GlState::generation) {
    vao_ = vbo_ = ibo_ = 0;
    uploaded_ = false;
    glGeneration_ = GlState::generation;
  }
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // The vertex array records this binding, so it must happen while vao_ is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  }
  glBindVertexArray(vao_);
  if (!uploaded_) {
    // The array buffer binding is not part of the vertex array, so it is set again before
    // uploading; the index buffer came back with vao_.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    uploaded_ = true;
  }
  glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
  // Unbound so that a later index buffer binding cannot alter this mesh's vertex array.
  glBindVertexArray(0);
}

}  // namespace engine
