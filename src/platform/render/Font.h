#pragma once
// Text through FreeType: glyph metrics for layout (no GPU needed) and a glyph atlas texture
// that fills as new characters and sizes are drawn, and grows as it fills (a face's atlas is
// most often a small fraction of its largest size).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Texture;

class Font {
 public:
  struct Glyph {
    float advance = 0.0f;  ///< pixels to the next glyph's origin
    int width = 0, height = 0;
    int left = 0, top = 0;  ///< bitmap offset from the pen: right, and up from the baseline
    Rect atlas;             ///< bitmap in atlas pixels (origin top left, as the atlas rows run)
    bool rasterised = false;
  };
  struct Metrics {
    float ascent = 0, descent = 0, lineHeight = 0;
  };

  /// DejaVu Sans, regular and bold (fonts-dejavu-core).
  static Font& Regular();
  static Font& Bold();

  explicit Font(std::string path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool loaded() const { return face_ != nullptr; }
  /// Metrics at a pixel size (sizes are rounded to whole pixels).
  Metrics GetMetrics(float size);
  float Advance(char32_t codepoint, float size);
  /// The glyph with its bitmap in the atlas (rasterised now if needed).
  const Glyph& RasterisedGlyph(char32_t codepoint, float size);
  const std::shared_ptr<Texture>& atlas() const { return atlas_; }
  /// How many times the atlas filled at its largest and was started afresh.
  int atlasResets() const { return atlasResets_; }
  /// How many times any face's atlas has grown or been started afresh: a glyph placed before
  /// that in the same frame has texture coordinates that no longer hold, so the frame's text is
  /// laid out again.
  static std::uint64_t AtlasChanges();
  /// The largest an atlas grows to, in pixels a side.
  static constexpr int kMaxAtlasSide = 1024;

  /// A line of text rasterised by a FreeType instance of its own (safe on any thread), cropped
  /// to its ink: coverage bytes, rows from the top.
  struct Bitmap {
    int width = 0, height = 0;
    std::vector<std::uint8_t> coverage;
  };
  static Bitmap RenderStandalone(const std::string& path, std::string_view text, int px);
  static const char* RegularPath();
  static const char* BoldPath();

  /// Decodes one UTF-8 sequence at `i`, advancing it; invalid bytes decode as '?'.
  static char32_t NextCodepoint(std::string_view text, std::size_t& i);

 private:
  Glyph& Find(char32_t codepoint, int px, bool raster);
  bool SetSize(int px);
  bool Pack(int w, int h, int& x, int& y);
  /// Doubles the atlas's shorter side (its width when square); false at the largest size.
  bool GrowAtlas();
  void ResetAtlas();

  std::string path_;
  void* library_ = nullptr;  // FT_Library
  void* face_ = nullptr;     // FT_Face
  int currentPx_ = 0;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::unordered_map<int, Metrics> metrics_;
  std::shared_ptr<Texture> atlas_;
  int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
  int atlasResets_ = 0;
};

}  // namespace engine
