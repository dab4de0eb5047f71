#include "platform/render/CachedLayer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {

CachedLayer::~CachedLayer() { Release(); }

void CachedLayer::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
  hashes_.clear();
}

namespace {
/// Whether piece `k` of `frame` overlaps a piece before it that is not among `kept` (sorted).
bool TouchesLeftOut(const CachedLayer::Pieces& frame, const CachedLayer::Selection& kept,
                    std::size_t k) {
  std::size_t next = 0;
  for (std::size_t j = 0; j < k; ++j) {
    if (next < kept.size() && kept[next] == j) {
      ++next;
      continue;
    }
    if (frame[j].area.Overlaps(frame[k].area)) return true;
  }
  return false;
}
}  // namespace

CachedLayer::Selection CachedLayer::Covers(const Pieces& frame, int width, int height,
                                           bool depth) const {
  if (hashes_.empty() || width != width_ || height != height_) return {};
  if (depth && !depth_) return {};
  if (frame.empty() || frame[0].hash != hashes_[0]) return {};
  Selection held{0};
  for (std::size_t k = 1; k < frame.size() && held.size() < hashes_.size(); ++k)
    if (frame[k].hash == hashes_[held.size()]) held.push_back(k);
  if (held.size() < hashes_.size()) return {};
  for (std::size_t i = 1; i < held.size(); ++i)
    if (TouchesLeftOut(frame, held, held[i])) return {};
  return held;
}

std::optional<CachedLayer::Area> CachedLayer::Mends(const Pieces& frame, const Selection& keep,
                                                  int width, int height, bool depth) const {
  if (hashes_.empty() || width != width_ || height != height_ || (depth && !depth_)) return {};
  if (provisional_) return {};
  Pieces held;
  for (std::size_t i = 0; i < hashes_.size(); ++i) held.push_back({hashes_[i], areas_[i]});
  return ChangedArea(held, frame, keep, width, height);
}

std::optional<CachedLayer::Area> CachedLayer::ChangedArea(const Pieces& held, const Pieces& frame,
                                                          const Selection& keep, int width,
                                                          int height) {
  if (held.empty() || keep.empty() || frame[keep[0]].hash != held[0].hash) return {};
  std::size_t h = 0;
  Area changed{1e30f, 1e30f, -1e30f, -1e30f};
  auto add = [&](const Area& a) {
    if (a.x0 >= a.x1 || a.y0 >= a.y1) return;  // draws nowhere
    changed = {std::min(changed.x0, a.x0), std::min(changed.y0, a.y0), std::max(changed.x1, a.x1),
               std::max(changed.y1, a.y1)};
  };
  for (std::size_t k : keep) {
    std::size_t found = h;
    while (found < held.size() && held[found].hash != frame[k].hash) ++found;
    if (found == held.size()) {
      add(frame[k].area);  // new on the layer
      continue;
    }
    for (; h < found; ++h) add(held[h].area);  // held, no longer wanted
    ++h;
  }
  for (; h < held.size(); ++h) add(held[h].area);
  changed = {std::max(changed.x0, 0.0f), std::max(changed.y0, 0.0f),
             std::min(changed.x1, float(width)), std::min(changed.y1, float(height))};
  if (changed.x0 >= changed.x1 || changed.y0 >= changed.y1) return {};
  // Most of the window: drawing it whole costs the same, and is the simpler way.
  const float share =
      (changed.x1 - changed.x0) * (changed.y1 - changed.y0) / (float(width) * float(height));
  if (share > 0.9f) return {};
  return changed;
}

CachedLayer::Selection CachedLayer::Keepable(const Pieces& frame, const Pieces& last,
                                             std::size_t drawnEachFrame) {
  auto wasThere = [&](const Piece& p) {
    return std::any_of(last.begin(), last.end(), [&](const Piece& l) { return l.hash == p.hash; });
  };
  if (frame.empty() || last.empty() || frame[0].hash != last[0].hash) return {};
  Selection kept{0};
  for (std::size_t k = 1; k < frame.size(); ++k)
    if (k != drawnEachFrame && wasThere(frame[k]) && !TouchesLeftOut(frame, kept, k))
      kept.push_back(k);
  return kept;
}

bool CachedLayer::Begin(int width, int height, bool depth) {
  if (unavailable_) return false;
  if (width != width_ || height != height_ || (depth && !depth_)) {
    Release();
    glGenFramebuffers(1, &fbo_);
    // Mesa stores an unsized texture in the order its pixels arrive, so blue first, as the
    // window's own buffer is: the copy to the window then needs no conversion.
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (depth) {
      // The window's depth buffer is 24 bits without stencil: the same format copies exactly.
      glGenRenderbuffers(1, &depth_);
      glBindRenderbuffer(GL_RENDERBUFFER, depth_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (depth)
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Warn("The GL context cannot keep a cached layer; every frame is drawn whole");
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      Release();
      unavailable_ = true;
      return false;
    }
    width_ = width;
    height_ = height;
  }
  hashes_.clear();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return true;
}

void CachedLayer::End(const Pieces& frame, const Selection& kept, bool provisional) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  hashes_.clear();
  areas_.clear();
  for (std::size_t k : kept) {
    hashes_.push_back(frame[k].hash);
    areas_.push_back(frame[k].area);
  }
  provisional_ = provisional;
}

bool CachedLayer::CopyToWindow(bool depth) {
  if (!fbo_ || (depth && !depth_)) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  GLbitfield mask = GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0);
  if (depth && !depthCopyChecked_) glGetError();
  // A copy that turns the rows round is drawn by Mesa's software renderer through a shader, at
  // the cost of a textured quad over the whole window; a straight copy is a memory copy. A
  // window's rows run the other way to a framebuffer object's, so the layer is drawn upside
  // down and copied back upside down: the two turns cancel.
  glBlitFramebuffer(0, height_, width_, 0, 0, 0, width_, height_, mask, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (depth && !depthCopyChecked_) {
    depthCopyChecked_ = true;
    // Depth copies need the window's depth format to match; where it does not, only layers
    // without depth are kept (the caller draws this frame whole).
    if (glGetError() != GL_NO_ERROR) {
      Log::Warn("The window's depth buffer cannot take the cached layer's depth");
      unavailable_ = true;
      Release();
      return false;
    }
  }
  return true;
}

}  // namespace engine
