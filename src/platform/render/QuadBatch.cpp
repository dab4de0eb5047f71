/*
 * Gathers quads and triangles into one vertex list, cut into segments that share a texture and a
 * clip, and draws a range of those segments with OpenGL. Adding goes through Current(), which
 * picks or opens the segment and marks the GPU's copy stale. Draw() uploads the whole list only
 * when it is stale, then makes one draw call per segment. GL objects are made on the first draw,
 * and again when GlState::generation changes, so filling a batch needs no GL.
 */
#include "platform/render/QuadBatch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/render/GlState.h"
#include "platform/render/Texture.h"

namespace engine {

// Rounds to the nearest byte: red 1 at alpha 0.5 gives 127.5, stored as 128, the same as its
// alpha.
void PremultipliedBytes(const Color& c, std::uint8_t out[4]) {
  float a = Clamp01(c.a);
  auto byte = [](float v) { return std::uint8_t(std::lround(Clamp01(v) * 255.0f)); };
  out[0] = byte(c.r * a);
  out[1] = byte(c.g * a);
  out[2] = byte(c.b * a);
  out[3] = byte(a);
}

// The GL buffer and its capacity are kept, so a refilled batch can reuse its storage.
void QuadBatch::Clear() {
  uploaded_ = false;
  vertices_.clear();
  segments_.clear();
  texture_.reset();
  clip_.reset();
}

void QuadBatch::SetTexture(const std::shared_ptr<Texture>& texture) {
  texture_ = texture ? texture : Texture::White();
}

void QuadBatch::SetClip(const std::optional<Rect>& clip) { clip_ = clip; }

QuadBatch::Segment& QuadBatch::Current() {
  uploaded_ = false;
  if (!texture_) texture_ = Texture::White();
  // Only the last segment is compared, which keeps the drawing order: textures A, B, A make three
  // segments, not two.
  if (segments_.empty() || segments_.back().texture != texture_ || segments_.back().clip != clip_) {
    segments_.push_back(Segment{texture_, clip_, std::uint32_t(vertices_.size()), 0});
  }
  return segments_.back();
}

void QuadBatch::AddQuad(const Vec3 p[4], const Vec2 uv[4], const Color& color) {
  // The reference stays valid through the pushes below, as they grow vertices_ and not segments_.
  Segment& seg = Current();
  std::uint8_t c[4];
  PremultipliedBytes(color, c);
  static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order)
    vertices_.push_back(Vertex{p[i].x, p[i].y, p[i].z, uv[i].x, uv[i].y, c[0], c[1], c[2], c[3]});
  seg.count += 6;
}

void QuadBatch::AddTriangle(const Vec3 p[3], const Vec2 uv[3], const Color& color) {
  Segment& seg = Current();
  std::uint8_t c[4];
  PremultipliedBytes(color, c);
  for (int i = 0; i < 3; ++i)
    vertices_.push_back(Vertex{p[i].x, p[i].y, p[i].z, uv[i].x, uv[i].y, c[0], c[1], c[2], c[3]});
  seg.count += 3;
}

void QuadBatch::Draw(std::size_t first, std::size_t last, int mirrorHeight) {
  last = std::min(last, segments_.size());
  if (vertices_.empty() || first >= last) return;
  // Names from an earlier generation are forgotten, not deleted; zero capacity then makes the new
  // buffer get storage before the upload.
  if (glGeneration_ != GlState::generation) {
    vao_ = vbo_ = 0;
    capacity_ = 0;
    uploaded_ = false;
    glGeneration_ = GlState::generation;
  }
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (!uploaded_) {
    std::size_t bytes = vertices_.size() * sizeof(Vertex);
    // Grows at least twofold, so a slowly growing batch seldom reallocates: from 1000 bytes, a
    // need of 1200 allocates 2000.
    if (bytes > capacity_) {
      capacity_ = std::max(bytes, capacity_ * 2);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());
    uploaded_ = true;
  }
  bool scissor = false;
  for (std::size_t i = first; i < last; ++i) {
    const Segment& seg = segments_[i];
    if (seg.clip) {
      if (!scissor && !confined_) glEnable(GL_SCISSOR_TEST);
      scissor = true;
      const Rect& r = *seg.clip;
      int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
      int x1 = int(std::ceil(r.x + r.width)), y1 = int(std::ceil(r.y + r.height));
      // Top and bottom swap as they mirror: with height 600, rows 10 to 30 become 570 to 590.
      if (mirrorHeight) {
        const int top = y1;
        y1 = mirrorHeight - y0;
        y0 = mirrorHeight - top;
      }
      if (confined_) {
        x0 = std::max(x0, confined_->x);
        y0 = std::max(y0, confined_->y);
        x1 = std::min(x1, confined_->x + confined_->width);
        y1 = std::min(y1, confined_->y + confined_->height);
      }
      // A clip wholly outside the box would give a negative size, which glScissor rejects; zero
      // draws nothing instead.
      glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else if (scissor) {
      // The scissor test belongs to the caller while confined, so the box is put back rather than
      // the test turned off.
      if (confined_) {
        glScissor(confined_->x, confined_->y, confined_->width, confined_->height);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      scissor = false;
    }
    seg.texture->Bind(0);
    glDrawArrays(GL_TRIANGLES, GLint(seg.first), GLsizei(seg.count));
  }
  if (scissor) {
    if (confined_) {
      glScissor(confined_->x, confined_->y, confined_->width, confined_->height);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  }
  glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
  // Names of another generation are left alone, since they could now belong to other objects.
  if (vao_ && glGeneration_ == GlState::generation) {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
  }
}

}  // namespace engine
