#include "platform/render/LaunchPicture.h"

#include <epoxy/gl.h>

#include <cstring>

#include "platform/render/PixelFile.h"

namespace engine {

namespace {

// The file: this header, then the window's rows top first, blue first as the window keeps
// them. A picture for another size is not shown.
constexpr char kMagic[8] = {'B', 'Z', 'L', 'A', 'U', 'N', 'C', '1'};
struct Header {
  char magic[8];
  std::uint32_t width, height;
};

std::size_t Bytes(int width, int height) { return std::size_t(width) * std::size_t(height) * 4; }

Header For(int width, int height) {
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.width = std::uint32_t(width);
  h.height = std::uint32_t(height);
  return h;
}

}  // namespace

const std::uint8_t* LaunchPicture::Rows(int width, int height) {
  if (!shown_.pixels()) {
    const Header header = For(width, height);
    shown_ = PixelFile::Mapped(file_, &header, sizeof header, Bytes(width, height));
  }
  return shown_.size() == Bytes(width, height) ? shown_.pixels() : nullptr;
}

bool LaunchPicture::Show(int width, int height) {
  if (!Rows(width, height)) return false;
  // Uploaded blue first and top first, then copied to the window turned round (a window's rows
  // run the other way to a texture's): Mesa's software renderer makes that a memory copy.
  GLuint texture = 0, fbo = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
               shown_.pixels());
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  const bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glBlitFramebuffer(0, height, width, 0, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  glDeleteTextures(1, &texture);
  if (!complete) shown_ = PixelFile::Mapped();
  return complete;
}

void LaunchPicture::KeepFrame(int width, int height) {
  std::vector<std::uint8_t> gl(Bytes(width, height));
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, gl.data());
  // Top first, as shown.
  std::vector<std::uint8_t> rows(gl.size());
  const std::size_t stride = std::size_t(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(&rows[std::size_t(y) * stride], &gl[std::size_t(height - 1 - y) * stride], stride);
  const bool same =
      shown_.size() == rows.size() && std::memcmp(shown_.pixels(), rows.data(), rows.size()) == 0;
  // Unmapped before the file is replaced.
  shown_ = PixelFile::Mapped();
  if (!same) {
    const Header header = For(width, height);
    PixelFile::Write(file_, &header, sizeof header, rows);
  }
}

}  // namespace engine
