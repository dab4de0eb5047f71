#include "platform/render/CachedLayer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"

namespace engine {

CachedLayer::~CachedLayer() { Release(); }

void CachedLayer::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
  pieces_.clear();
}

std::size_t CachedLayer::Covers(const Pieces& frame, int width, int height) const {
  if (pieces_.empty() || provisional_ || width != width_ || height != height_) return 0;
  if (pieces_.size() > frame.size() || !std::equal(pieces_.begin(), pieces_.end(), frame.begin()))
    return 0;
  return pieces_.size();
}

bool CachedLayer::Begin(int width, int height) {
  if (unavailable_) return false;
  if (width != width_ || height != height_) {
    Release();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    // The window's depth buffer is 24 bits without stencil: the same format copies exactly.
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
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
  pieces_.clear();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return true;
}

void CachedLayer::End(Pieces pieces, bool provisional) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  pieces_ = std::move(pieces);
  provisional_ = provisional;
}

bool CachedLayer::CopyToWindow(bool depth) {
  if (!fbo_) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  GLbitfield mask = GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0);
  if (depth && !depthCopyChecked_) glGetError();
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, mask, GL_NEAREST);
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
