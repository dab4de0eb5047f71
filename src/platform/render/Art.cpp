#include "platform/render/Art.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/ArtWorker.h"
#include "platform/render/BallFace.h"
#include "platform/render/PixelFile.h"
#include "platform/render/Sprite.h"
#include "platform/render/SvgLibrary.h"
#include "platform/render/Texture.h"

namespace engine {

namespace {

constexpr int kMaxTextureSide = 2048;
// Art is rasterised above its own size so it stays sharp on big windows; large pictures (the
// table) less so, and without mipmaps: they are never drawn much smaller than they are, and a
// software renderer pays dearly for filtering a screenful between two levels.
// Small art is sized for the screen: the canvas draws it at about its own size on a 1280x720
// screen and larger in proportion on bigger ones.
constexpr float kOversample = 1.25f;
constexpr float kMaxOversample = 2.0f;
constexpr float kLargeOversample = 1.25f;
constexpr double kLargeArt = 512.0;
constexpr int kMipmapLimit = 1024;
// A ball is some two dozen pixels across at the table's zoom on a 1280x720 screen: its face
// half the texture's width across, this is two or three texels per pixel, and twice as many
// on screens more than half as big again (a 4K screen's balls are some 70 pixels across).
constexpr int kBallTextureWidth = 128;
constexpr int kBallTextureHeight = 64;
constexpr float kBigScreen = 1.5f;
constexpr int kBallPictureSize = 64;
// What the kept pictures may take on disk: every picture of a pool match, its menus and a few
// innings of cricket at 1280x720 come to some 28 MiB.
constexpr std::uintmax_t kKeptBudget = 64ull << 20;

std::atomic<int> gRasterised{0};

struct Cache {
  std::mutex mutex;
  std::string keptFolder;
  std::map<std::string, std::shared_ptr<Sprite>> sprites;
  std::map<int, std::shared_ptr<Texture>> ballTextures;
  std::map<int, std::shared_ptr<Sprite>> ballSprites;
  std::shared_ptr<Sprite> emptyBall;
};

Cache& C() {
  static Cache c;
  return c;
}

struct SvgSize {
  bool ok = false;
  double width = 0, height = 0;
};

/// The number in attribute `name` of the root svg element, when it is a plain number of pixels.
/// Either quote may enclose it (the generated art and the cricket pictures use single quotes).
double PlainLength(const std::string& text, std::size_t root, std::size_t end, const char* name) {
  for (const char quote : {'"', '\''}) {
    const std::string key = std::string(" ") + name + "=" + quote;
    std::size_t at = text.find(key, root);
    if (at == std::string::npos || at > end) continue;
    const char* begin = text.c_str() + at + key.size();
    char* stop = nullptr;
    double v = std::strtod(begin, &stop);
    if (stop == begin) return 0.0;
    if (std::strncmp(stop, "px", 2) == 0) stop += 2;
    return *stop == quote && std::isfinite(v) && v > 0.0 ? v : 0.0;
  }
  return 0.0;
}

/// The size from the root element's width and height in pixels, the form all our art is
/// written in: no SVG parse on the calling thread. Zero when it takes librsvg to tell.
SvgSize PlainSize(const std::string& text) {
  std::size_t root = text.find("<svg");
  if (root == std::string::npos) return {};
  std::size_t end = text.find('>', root);
  if (end == std::string::npos) return {};
  double w = PlainLength(text, root, end, "width"), h = PlainLength(text, root, end, "height");
  return w > 0.0 && h > 0.0 ? SvgSize{true, w, h} : SvgSize{};
}

SvgSize MeasureWithLibrsvg(const std::string& text, const std::string& name);

SvgSize MeasureSvg(const std::string& text, const std::string& name) {
  SvgSize plain = PlainSize(text);
  if (plain.ok) return plain;
  SvgSize size;
  ArtWorker::Run([&] { size = MeasureWithLibrsvg(text, name); });
  return size;
}

SvgSize MeasureWithLibrsvg(const std::string& text, const std::string& name) {
  const SvgLibrary& svg = SvgLibrary::Get();
  if (!svg.ok) return {};
  GError* error = nullptr;
  RsvgHandle* h =
      svg.handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
  if (!h) {
    Log::Error(
        Str("art ", name, " is not readable SVG: ", error ? error->message : "unknown error"));
    if (error) svg.error_free(error);
    return {};
  }
  SvgSize size;
  size.ok = svg.handle_get_intrinsic_size_in_pixels(h, &size.width, &size.height);
  if (!size.ok) {
    gboolean hasW = false, hasH = false, hasViewBox = false;
    RsvgLength w{}, hgt{};
    RsvgRectangle box{};
    svg.handle_get_intrinsic_dimensions(h, &hasW, &w, &hasH, &hgt, &hasViewBox, &box);
    if (hasViewBox) {
      size = SvgSize{true, box.width, box.height};
    }
  }
  svg.object_unref(h);
  if (!size.ok || size.width <= 0 || size.height <= 0) {
    Log::Error(
        Str("art ", name, " has no size (give the svg element width and height or a viewBox)"));
    return {};
  }
  return size;
}

/// Rasterises SVG text into premultiplied RGBA rows; runs on the art worker.
std::vector<std::uint8_t> Rasterise(const std::string& text, int width, int height) {
  ++gRasterised;
  std::vector<std::uint8_t> out(std::size_t(width) * height * 4, 0);
  const SvgLibrary& svg = SvgLibrary::Get();
  if (!svg.ok) return out;
  RsvgHandle* h =
      svg.handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), nullptr);
  if (!h) return out;
  // cairo draws straight into the rows kept (ARGB32 rows are width * 4 bytes, as ours), which
  // are then put in our byte order in place: no second picture-sized buffer.
  cairo_surface_t* surface = svg.image_surface_create_for_data(
      out.data(), CAIRO_FORMAT_ARGB32, width, height, width * 4);
  cairo_t* cr = svg.create(surface);
  RsvgRectangle viewport{0, 0, double(width), double(height)};
  svg.handle_render_document(h, cr, &viewport, nullptr);
  svg.destroy(cr);
  svg.surface_flush(surface);
  for (std::size_t i = 0; i < out.size(); i += 4) {
    std::uint32_t argb;  // premultiplied, native order
    std::memcpy(&argb, &out[i], 4);
    out[i] = std::uint8_t(argb >> 16);
    out[i + 1] = std::uint8_t(argb >> 8);
    out[i + 2] = std::uint8_t(argb);
    out[i + 3] = std::uint8_t(argb >> 24);
  }
  svg.surface_destroy(surface);
  svg.object_unref(h);
  return out;
}

// --- pictures kept on disk ---
// A kept picture's file: this header, then its rows as the texture takes them (premultiplied
// RGBA). One for another SVG or size is not used: the picture is made again and written afresh.
constexpr char kKeptMagic[8] = {'B', 'Z', 'P', 'X', 'R', 'G', 'B', '1'};
struct KeptHeader {
  char magic[8];
  std::uint64_t svgHash;
  std::uint32_t width, height;
};

std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

/// The file a kept picture lives in: its art path with every character but letters, digits,
/// '.', '-' and '_' made '_', so that it stays a plain name inside the folder.
std::string KeptFile(const std::string& folder, const std::string& path) {
  std::string name = path;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') c = '_';
  return (std::filesystem::path(folder) / (name + ".pixels")).string();
}

/// The oldest kept pictures (by when they were last read or written) go once the folder holds
/// more than the budget: a new opponent's kit in each innings makes new pictures of its people,
/// and the folder must not grow with every innings played.
void PruneKept(const std::string& folder) {
  struct Entry {
    std::filesystem::file_time_type when;
    std::uintmax_t size;
    std::filesystem::path path;
  };
  std::vector<Entry> entries;
  std::uintmax_t total = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::error_code e;
    if (!entry.is_regular_file(e) || entry.path().extension() != ".pixels") continue;
    Entry kept{entry.last_write_time(e), entry.file_size(e), entry.path()};
    if (e) continue;
    total += kept.size;
    entries.push_back(std::move(kept));
  }
  if (total <= kKeptBudget) return;
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.when < b.when; });
  for (const Entry& entry : entries) {
    if (total <= kKeptBudget) break;
    std::error_code e;
    if (std::filesystem::remove(entry.path, e)) total -= entry.size;
  }
}

/// A kept picture's pixels: read from its file, or made and written there.
std::vector<std::uint8_t> MadeOrKept(const std::string& text, int width, int height,
                                     const std::string& file) {
  KeptHeader header{};
  std::memcpy(header.magic, kKeptMagic, sizeof header.magic);
  header.svgHash = Fnv1a(text);
  header.width = std::uint32_t(width);
  header.height = std::uint32_t(height);
  std::vector<std::uint8_t> pixels;
  if (PixelFile::Read(file, &header, sizeof header, std::size_t(width) * height * 4, pixels)) {
    std::error_code ignored;  // read now: among the last the budget lets go
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ignored);
    return pixels;
  }
  pixels = Rasterise(text, width, height);
  if (SvgLibrary::Get().ok && PixelFile::Write(file, &header, sizeof header, pixels))
    PruneKept(std::filesystem::path(file).parent_path().string());
  return pixels;
}

Vec4 SliceBorder(const std::string& text) {
  const std::string key = "data-slice=\"";
  std::size_t at = text.find(key);
  if (at == std::string::npos) return Vec4(0.0f);
  std::istringstream in(
      text.substr(at + key.size(), text.find('"', at + key.size()) - at - key.size()));
  Vec4 b(0.0f);
  in >> b.x >> b.y >> b.z >> b.w;
  return in.fail() && !in.eof() ? Vec4(0.0f) : b;
}

std::shared_ptr<Sprite> MakeSvgSprite(std::string text, const std::string& name, float ppu,
                                      Vec2 pivot, int screenSide, std::string keptFile = {}) {
  SvgSize size = MeasureSvg(text, name);
  if (!size.ok) return nullptr;
  double longest = std::max(size.width, size.height);
  const float screen = std::min(Screen::width / 1280.0f, Screen::height / 720.0f);
  float scale = longest > kLargeArt ? kLargeOversample
                                    : std::clamp(kOversample * screen, 1.0f, kMaxOversample);
  // A large picture (a table, a backdrop) is drawn at most about as big as the screen: texels
  // beyond the screen's own longest side would never be seen, only kept.
  const double screenLongest = std::max(Screen::width, Screen::height);
  if (longest > kLargeArt && longest * scale > screenLongest)
    scale = float(std::max(screenLongest, kLargeArt) / longest);
  if (screenSide > 0 && longest * scale > screenSide * screen)
    scale = float(screenSide * screen / longest);
  if (longest * scale > kMaxTextureSide) scale = float(kMaxTextureSide / longest);
  int tw = std::max(1, int(std::lround(size.width * scale)));
  int th = std::max(1, int(std::lround(size.height * scale)));
  Vec4 border = SliceBorder(text);
  auto texture = Texture::Async(
      tw, th,
      [text = std::move(text), tw, th, file = std::move(keptFile)] {
        return file.empty() ? Rasterise(text, tw, th) : MadeOrKept(text, tw, th, file);
      },
      Color::Clear(), name);
  texture->mipmaps = std::max(tw, th) <= kMipmapLimit;
  auto sprite = Sprite::CreateSized(std::move(texture), Vec2(float(size.width), float(size.height)),
                                    ppu, pivot);
  sprite->border = border;
  sprite->name = name;
  return sprite;
}

}  // namespace

std::shared_ptr<Sprite> Art::Load(const std::string& path, float pixelsPerUnit, Vec2 pivot,
                                  int screenSide) {
  std::ostringstream key;
  key << path << '|' << pixelsPerUnit << '|' << pivot.x << ',' << pivot.y << '|' << screenSide;
  std::lock_guard lock(C().mutex);
  auto it = C().sprites.find(key.str());
  if (it != C().sprites.end()) return it->second;
  std::string text;
  if (!ReadAssetText("art/" + path, text)) {
    Log::Error(Str("art not found: assets/art/", path));
    return nullptr;
  }
  std::string kept;
  if (!C().keptFolder.empty()) kept = KeptFile(C().keptFolder, path);
  auto sprite =
      MakeSvgSprite(std::move(text), path, pixelsPerUnit, pivot, screenSide, std::move(kept));
  if (sprite) C().sprites.emplace(key.str(), sprite);
  return sprite;
}

void Art::Prefetch(const std::string& path, float pixelsPerUnit, Vec2 pivot) {
  std::shared_ptr<Sprite> sprite = Load(path, pixelsPerUnit, pivot);
  if (sprite && sprite->texture()) sprite->texture()->Prepare();
}

void Art::KeepOnDisk(const std::string& folder) {
  std::lock_guard lock(C().mutex);
  C().keptFolder = folder;
}

std::shared_ptr<Sprite> Art::FromSvg(const std::string& svgText, const std::string& name,
                                     float pixelsPerUnit, Vec2 pivot, int screenSide) {
  // Generated art has no file of its own: its name and its text's hash tell its pictures apart
  // (a person's every pose in every kit).
  std::string kept;
  {
    std::lock_guard lock(C().mutex);
    if (!C().keptFolder.empty()) {
      char hash[17];
      std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(svgText)));
      kept = KeptFile(C().keptFolder, name + "-" + hash);
    }
  }
  return MakeSvgSprite(svgText, name, pixelsPerUnit, pivot, screenSide, std::move(kept));
}

std::shared_ptr<Texture> Art::BallTexture(int number) {
  std::lock_guard lock(C().mutex);
  auto& slot = C().ballTextures[number];
  if (!slot) {
    const int scale =
        std::min(Screen::width / 1280.0f, Screen::height / 720.0f) > kBigScreen ? 2 : 1;
    const int w = kBallTextureWidth * scale, h = kBallTextureHeight * scale;
    slot = Texture::Async(
        w, h, [number, w, h] { return BallFace(number).SphereTexture(w, h); },
        BallFace::MainColor(number), "ball " + std::to_string(number), Texture::Worker::Own);
  }
  return slot;
}

std::shared_ptr<Sprite> Art::BallSprite(int number) {
  std::lock_guard lock(C().mutex);
  auto& slot = C().ballSprites[number];
  if (!slot) {
    auto texture = Texture::Async(
        kBallPictureSize, kBallPictureSize,
        [number] { return BallFace(number).Picture(kBallPictureSize); }, Color::Clear(),
        "ball picture " + std::to_string(number), Texture::Worker::Own);
    slot = Sprite::Create(std::move(texture));
  }
  return slot;
}

std::shared_ptr<Sprite> Art::EmptyBallSprite() {
  std::lock_guard lock(C().mutex);
  if (!C().emptyBall) {
    const int n = kBallPictureSize;
    auto texture = Texture::Deferred(
        n, n,
        [n] {
          // A faint ring: the slot where a pocketed ball's picture will go.
          std::vector<std::uint8_t> px(std::size_t(n) * n * 4, 0);
          for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
              float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
              float r = std::sqrt(dx * dx + dy * dy);
              float ring = Clamp01(1.0f - std::abs(r - 0.9f) * n * 0.5f / 2.0f);
              float fill = Clamp01((0.9f - r) * n * 0.5f) * 0.18f;
              float a = std::max(ring * 0.55f, fill);
              std::uint8_t* p = &px[(std::size_t(y) * n + x) * 4];
              p[0] = p[1] = p[2] = std::uint8_t(a * 255);
              p[3] = std::uint8_t(a * 255);
            }
          return px;
        },
        "empty ball");
    C().emptyBall = Sprite::Create(std::move(texture));
  }
  return C().emptyBall;
}

Color Art::BallColor(int number) { return BallFace::MainColor(number); }

void Art::ClearCache() {
  std::lock_guard lock(C().mutex);
  C().sprites.clear();
  C().ballTextures.clear();
  C().ballSprites.clear();
  C().emptyBall.reset();
}

int Art::rasterisedCount() { return gRasterised.load(); }

}  // namespace engine
