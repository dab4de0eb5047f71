#include "platform/render/Texture.h"

#include <epoxy/gl.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/render/ArtWorker.h"
#include "platform/render/GlState.h"

namespace engine {

namespace {
// Pixels made on worker threads are freed here, in the workers' own heaps, which keep the
// memory unless asked to give it back.
int gReleased = 0;
std::uint64_t gChanges = 0;
int gPending = 0;
bool gPlaceholderDrawn = false;  // since the renderer last asked
bool gHoldPrepared = false;
std::vector<std::weak_ptr<Texture>>& Held() {
  static auto* held = new std::vector<std::weak_ptr<Texture>>();
  return *held;
}
// Never destroyed: textures in static caches may still be forgotten while the program ends.
std::vector<Texture*>& PendingList() {
  static auto* list = new std::vector<Texture*>();
  return *list;
}
void Forget(Texture* t) {
  auto& l = PendingList();
  l.erase(std::remove(l.begin(), l.end(), t), l.end());
  --gPending;
}
int BytesPerPixel(Texture::Format f) { return f == Texture::Format::RGBA8 ? 4 : 1; }
}  // namespace

std::vector<std::uint8_t> Texture::HalfSize(const std::vector<std::uint8_t>& pixels, int width,
                                            int height, int bytesPerPixel) {
  const int w = std::max(1, width / 2), h = std::max(1, height / 2);
  std::vector<std::uint8_t> out(std::size_t(w) * h * bytesPerPixel);
  for (int y = 0; y < h; ++y) {
    // The rows and columns of the level above this texel covers: two, or three beside an odd
    // last one, so no row or column is lost.
    const int y0 = y * height / h, y1 = (y + 1) * height / h;
    for (int x = 0; x < w; ++x) {
      const int x0 = x * width / w, x1 = (x + 1) * width / w;
      const unsigned count = unsigned((y1 - y0) * (x1 - x0));
      for (int c = 0; c < bytesPerPixel; ++c) {
        unsigned sum = 0;
        for (int sy = y0; sy < y1; ++sy)
          for (int sx = x0; sx < x1; ++sx)
            sum += pixels[(std::size_t(sy) * width + sx) * bytesPerPixel + c];
        out[(std::size_t(y) * w + x) * bytesPerPixel + c] = std::uint8_t((sum + count / 2) / count);
      }
    }
  }
  return out;
}

Texture::Texture(int width, int height, Format format, std::vector<std::uint8_t> pixels,
                 std::string name)
    : width_(width),
      height_(height),
      format_(format),
      name_(std::move(name)),
      pixels_(std::move(pixels)),
      pixelsReady_(true),
      made_(true) {
  pixels_.resize(std::size_t(width_) * height_ * BytesPerPixel(format_), 0);
}

Texture::Texture(int width, int height, Format format, Maker make, std::string name)
    : width_(width),
      height_(height),
      format_(format),
      name_(std::move(name)),
      maker_(std::move(make)) {}

Texture::~Texture() {
  // A picture still queued is made all the same (its maker owns what it reads) and dropped.
  if (pending_.valid()) Forget(this);
  if (glName_ != 0 && glGeneration_ == GlState::generation) glDeleteTextures(1, &glName_);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                             std::string name) {
  return std::make_shared<Texture>(width, height, Format::RGBA8, std::move(rgba), std::move(name));
}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, Maker make, std::string name) {
  return std::make_shared<Texture>(width, height, Format::RGBA8, std::move(make), std::move(name));
}

std::shared_ptr<Texture> Texture::Async(int width, int height, Maker make, const Color& placeholder,
                                        std::string name, Worker worker) {
  auto t =
      std::make_shared<Texture>(width, height, Format::RGBA8, std::move(make), std::move(name));
  t->placeholder_ = placeholder;
  t->makeInBackground_ = true;
  t->worker_ = worker;
  return t;
}

const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> white = [] {
    auto t = FromPixels(1, 1, {255, 255, 255, 255}, "white");
    t->mipmaps = false;
    return t;
  }();
  return white;
}

void Texture::MakePixels() {
  if (pixelsReady_) return;
  if (pending_.valid()) {
    pixels_ = pending_.get();
    Forget(this);
    ++gChanges;
  } else if (maker_ && makeInBackground_ && worker_ == Worker::Art) {
    // Made now, but on the art worker like every background picture.
    ArtWorker::Run([this] { pixels_ = maker_(); });
  } else if (maker_) {
    pixels_ = maker_();
  }
  pixels_.resize(std::size_t(width_) * height_ * BytesPerPixel(format_), 0);
  pixelsReady_ = made_ = true;
  // Made, however it was: whatever drew its placeholder is to be drawn again.
  ++version_;
}

const std::vector<std::uint8_t>& Texture::pixels() {
  MakePixels();
  return pixels_;
}

Color Texture::GetPixel(int x, int y) {
  MakePixels();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  if (format_ == Format::Alpha8) {
    float a = pixels_[std::size_t(y) * width_ + x] / 255.0f;
    return Color(1, 1, 1, a);
  }
  const std::uint8_t* p = &pixels_[(std::size_t(y) * width_ + x) * 4];
  float a = p[3] / 255.0f;
  if (a <= 0.0f) return Color(0, 0, 0, 0);
  return Color(p[0] / 255.0f / a, p[1] / 255.0f / a, p[2] / 255.0f / a, a);
}

void Texture::UpdateRegion(int x, int y, int w, int h, const std::uint8_t* data) {
  MakePixels();
  maker_ = nullptr;
  int bpp = BytesPerPixel(format_);
  for (int row = 0; row < h; ++row) {
    if (y + row < 0 || y + row >= height_) continue;
    std::memcpy(&pixels_[(std::size_t(y + row) * width_ + x) * bpp],
                data + std::size_t(row) * w * bpp, std::size_t(w) * bpp);
  }
  dirty_ = true;
  ++gChanges;
  ++version_;
}

void Texture::SetPixels(std::vector<std::uint8_t> pixels) {
  if (pending_.valid()) {
    pending_.wait();
    pending_ = {};
    Forget(this);
  }
  maker_ = nullptr;
  pixels_ = std::move(pixels);
  pixels_.resize(std::size_t(width_) * height_ * BytesPerPixel(format_), 0);
  pixelsReady_ = made_ = true;
  dirty_ = true;
  ++version_;
}

void Texture::Grow(int width, int height) {
  MakePixels();
  maker_ = nullptr;
  const int bpp = BytesPerPixel(format_);
  std::vector<std::uint8_t> grown(std::size_t(width) * height * bpp, 0);
  for (int row = 0; row < std::min(height_, height); ++row)
    std::memcpy(&grown[std::size_t(row) * width * bpp], &pixels_[std::size_t(row) * width_ * bpp],
                std::size_t(std::min(width_, width)) * bpp);
  width_ = width;
  height_ = height;
  pixels_ = std::move(grown);
  dirty_ = true;
  ++gChanges;
  ++version_;
}

std::uint64_t Texture::ChangeCount() { return gChanges; }
int Texture::PendingCount() { return gPending; }

bool Texture::TakePlaceholderDrawn() {
  bool drawn = gPlaceholderDrawn;
  gPlaceholderDrawn = false;
  return drawn;
}

bool Texture::PlaceholderDrawn() { return gPlaceholderDrawn; }

bool Texture::TakeArrived() {
  std::vector<Texture*> ready;
  for (Texture* t : PendingList())
    if (t->pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      ready.push_back(t);
  for (Texture* t : ready) t->MakePixels();
  return !ready.empty();
}

void Texture::WaitForPending(double seconds) {
  auto until = std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                   std::chrono::duration<double>(seconds));
  for (Texture* t : PendingList()) t->pending_.wait_until(until);
}

void Texture::ReturnFreedMemory() {
  if (gReleased == 0) return;
  gReleased = 0;
  malloc_trim(0);
}

void Texture::Bind(int unit) {
  glActiveTexture(GL_TEXTURE0 + unit);
  if (glGeneration_ != GlState::generation) {
    glName_ = 0;
    dirty_ = true;
    placeholderUploaded_ = false;
    boundWrap_ = 0;
  }
  if (glName_ == 0) {
    glGenTextures(1, &glName_);
    glGeneration_ = GlState::generation;
  }
  glBindTexture(GL_TEXTURE_2D, glName_);
  if (dirty_) Upload();
  GLint w = wrap == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  if (w != boundWrap_) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    boundWrap_ = w;
  }
}

void Texture::Prepare() {
  // Once uploaded, the GPU holds the picture: making it again would only be thrown away.
  if (!dirty_ || pixelsReady_ || !makeInBackground_ || pending_.valid() || !maker_) return;
  if (gHoldPrepared) {
    Held().push_back(weak_from_this());
  } else {
    StartMaking(false);
  }
}

void Texture::HoldPreparedWhileBusy(bool on) {
  gHoldPrepared = on;
  if (!on) ReleasePrepared();
}

void Texture::ReleasePrepared() {
  std::vector<std::weak_ptr<Texture>> held;
  held.swap(Held());
  for (const std::weak_ptr<Texture>& w : held)
    if (std::shared_ptr<Texture> t = w.lock())
      if (t->dirty_ && !t->pixelsReady_ && !t->pending_.valid()) t->StartMaking(false);
}

void Texture::StartMaking(bool now) {
  pending_ = worker_ == Worker::Art ? ArtWorker::Submit(maker_, now)
                                    : std::async(std::launch::async, maker_);
  ++gPending;
  PendingList().push_back(this);
}

void Texture::Upload() {
  if (!pixelsReady_ && makeInBackground_) {
    if (!pending_.valid()) StartMaking(true);
    if (pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      gPlaceholderDrawn = true;
      if (!placeholderUploaded_) {
        float a = Clamp01(placeholder_.a);
        std::uint8_t c[4] = {std::uint8_t(Clamp01(placeholder_.r) * a * 255),
                             std::uint8_t(Clamp01(placeholder_.g) * a * 255),
                             std::uint8_t(Clamp01(placeholder_.b) * a * 255),
                             std::uint8_t(a * 255)};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, c);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        placeholderUploaded_ = true;
      }
      return;
    }
  }
  MakePixels();
  // Our rows run from the top and go up as they are: GL's v = 0 is then the top row, which is
  // how every texture coordinate in the renderer is written.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool rgba = format_ == Format::RGBA8;
  auto level = [&](int n, int w, int h, const std::uint8_t* data) {
    glTexImage2D(GL_TEXTURE_2D, n, rgba ? GL_RGBA8 : GL_R8, w, h, 0, rgba ? GL_RGBA : GL_RED,
                 GL_UNSIGNED_BYTE, data);
  };
  level(0, width_, height_, pixels_.data());
  if (!rgba) {
    // Coverage is premultiplied white: every channel reads the coverage.
    GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  }
  bool mips = mipmaps && smooth && width_ > 1 && height_ > 1;
  if (mips) {
    // The smaller levels are made here rather than by glGenerateMipmap: a software renderer
    // compiles drawing programs of its own for that, which held up the first frame by more
    // than a tenth of a second.
    std::vector<std::uint8_t> above;
    const std::vector<std::uint8_t>* from = &pixels_;
    int w = width_, h = height_;
    for (int n = 1; w > 1 || h > 1; ++n) {
      std::vector<std::uint8_t> next = HalfSize(*from, w, h, BytesPerPixel(format_));
      w = std::max(1, w / 2);
      h = std::max(1, h / 2);
      level(n, w, h, next.data());
      above = std::move(next);
      from = &above;
    }
  }
  GLint mag = smooth ? GL_LINEAR : GL_NEAREST;
  GLint min = mips ? GL_LINEAR_MIPMAP_LINEAR : mag;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  dirty_ = false;
  // A made picture can be made again, so the GPU's copy is the only one kept.
  if (maker_) {
    pixels_.clear();
    pixels_.shrink_to_fit();
    pixelsReady_ = false;
    pending_ = {};
    ++gReleased;
  }
}

}  // namespace engine
