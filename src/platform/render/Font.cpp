/*
 * Turns characters into advances, line metrics and coverage bitmaps through FreeType, and gathers
 * the bitmaps of a face in one alpha texture. Measuring and drawing share a cache kept per
 * character and whole pixel size; a bitmap is made only when a glyph is asked for to be drawn. New
 * bitmaps are packed on shelves, and when one does not fit the atlas doubles until it reaches its
 * largest size, then is emptied and refilled. Growing and emptying both raise a counter shared by
 * all faces, so a caller can compare it before and after laying out text.
 */
#include "platform/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace engine {

namespace {
// The sizes an atlas starts at: the launch screen's few lines of text fit in it.
constexpr int kFirstAtlasWidth = 256;
constexpr int kFirstAtlasHeight = 128;
std::uint64_t gAtlasChanges = 0;
constexpr int kMinPx = 4;
constexpr int kMaxPx = 256;

// 23.6 becomes 24, 0 becomes 4 and 300 becomes 256.
int PixelSize(float size) { return std::clamp(int(std::lround(size)), kMinPx, kMaxPx); }
// Makes up for the rounding and clamping: text of size 300 is measured at 256 px, then scaled by
// 300/256. A size of 0 or less gives 0, so such text takes no room.
float Scale(float size, int px) { return size > 0 ? size / float(px) : 0.0f; }
// The size fills the upper 32 bits and the character the lower, so no two pairs share a key.
std::uint64_t Key(char32_t c, int px) { return (std::uint64_t(px) << 32) | std::uint64_t(c); }
}  // namespace

const char* Font::RegularPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }
const char* Font::BoldPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

Font& Font::Regular() {
  static Font font(RegularPath());
  return font;
}

Font& Font::Bold() {
  static Font font(BoldPath());
  return font;
}

// Measures the text, draws it on a canvas and crops that to the ink. The result stays empty when
// the font cannot be used or nothing leaves ink, as with spaces.
Font::Bitmap Font::RenderStandalone(const std::string& path, std::string_view text, int px) {
  Bitmap out;
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return out;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &face) != 0 ||
      FT_Set_Pixel_Sizes(face, 0, FT_UInt(px)) != 0) {
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return out;
  }
  // Lay the glyphs on a canvas with room around, then crop to the ink.
  int ascent = int(face->size->metrics.ascender / 64),
      descent = int(-face->size->metrics.descender / 64);
  // FreeType gives these metrics in 64ths of a pixel. The 4 extra rows leave 2 above and 2 below.
  int canvasH = ascent + descent + 4;
  int pen = 2, canvasW = 4;
  std::vector<char32_t> cps;
  for (std::size_t i = 0; i < text.size();) cps.push_back(NextCodepoint(text, i));
  for (char32_t c : cps)
    if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_DEFAULT) == 0)
      canvasW += int(face->glyph->advance.x / 64) + 2;
  std::vector<std::uint8_t> canvas(std::size_t(canvasW) * canvasH, 0);
  for (char32_t c : cps) {
    if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER) != 0) continue;
    const FT_Bitmap& bm = face->glyph->bitmap;
    for (int r = 0; r < int(bm.rows); ++r)
      for (int col = 0; col < int(bm.width); ++col) {
        int x = pen + face->glyph->bitmap_left + col, y = 2 + ascent - face->glyph->bitmap_top + r;
        if (x < 0 || y < 0 || x >= canvasW || y >= canvasH) continue;
        std::uint8_t& dst = canvas[std::size_t(y) * canvasW + x];
        // Neighbouring glyphs may overlap; the larger coverage wins, so a later glyph's empty
        // pixels do not erase an earlier one.
        dst = std::max(dst, bm.buffer[std::ptrdiff_t(r) * bm.pitch + col]);
      }
    pen += int(face->glyph->advance.x / 64);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  int x0 = canvasW, y0 = canvasH, x1 = -1, y1 = -1;
  for (int y = 0; y < canvasH; ++y)
    for (int x = 0; x < canvasW; ++x)
      if (canvas[std::size_t(y) * canvasW + x]) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 < x0) return out;
  out.width = x1 - x0 + 1;
  out.height = y1 - y0 + 1;
  out.coverage.resize(std::size_t(out.width) * out.height);
  for (int y = 0; y < out.height; ++y)
    std::copy_n(&canvas[std::size_t(y + y0) * canvasW + x0], out.width,
                &out.coverage[std::size_t(y) * out.width]);
  return out;
}

Font::Font(std::string path) : path_(std::move(path)) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    Log::Error("FreeType could not start; text will not show");
    return;
  }
  library_ = lib;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path_.c_str(), 0, &face) != 0) {
    Log::Error(Str("font not found: ", path_, " (install fonts-dejavu-core); text will not show"));
    return;
  }
  // Without a face there is no atlas either. SetSize then answers false, which keeps Find from
  // reaching the atlas.
  face_ = face;
  atlas_ = std::make_shared<Texture>(kFirstAtlasWidth, kFirstAtlasHeight, Texture::Format::Alpha8,
                                     std::vector<std::uint8_t>{}, "glyphs " + path_);
  atlas_->mipmaps = false;
}

Font::~Font() {
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool Font::SetSize(int px) {
  if (!face_) return false;
  if (px == currentPx_) return true;
  if (FT_Set_Pixel_Sizes(static_cast<FT_Face>(face_), 0, FT_UInt(px)) != 0) return false;
  currentPx_ = px;
  return true;
}

Font::Metrics Font::GetMetrics(float size) {
  int px = PixelSize(size);
  auto it = metrics_.find(px);
  if (it == metrics_.end()) {
    // Stand in for a font that did not load, so layout still works: 20 px gives 15.2, 4.8 and
    // 23.2.
    Metrics m{float(px) * 0.76f, float(px) * 0.24f, float(px) * 1.16f};
    if (SetSize(px)) {
      const FT_Size_Metrics& sm = static_cast<FT_Face>(face_)->size->metrics;
      // FreeType counts the descender as negative below the baseline; here descent is positive.
      m = Metrics{sm.ascender / 64.0f, -sm.descender / 64.0f, sm.height / 64.0f};
    }
    it = metrics_.emplace(px, m).first;
  }
  float s = Scale(size, px);
  return Metrics{it->second.ascent * s, it->second.descent * s, it->second.lineHeight * s};
}

float Font::Advance(char32_t codepoint, float size) {
  int px = PixelSize(size);
  return Find(codepoint, px, false).advance * Scale(size, px);
}

// The glyph's measures are at the rounded pixel size, not scaled to `size` as Advance's result is.
const Font::Glyph& Font::RasterisedGlyph(char32_t codepoint, float size) {
  return Find(codepoint, PixelSize(size), true);
}

// A nonzero advance marks a glyph already measured, which is enough unless its bitmap is wanted
// too.
Font::Glyph& Font::Find(char32_t codepoint, int px, bool raster) {
  Glyph& g = glyphs_[Key(codepoint, px)];
  bool known = g.advance != 0.0f || g.rasterised;
  if ((known && (!raster || g.rasterised)) || !SetSize(px)) return g;
  FT_Face face = static_cast<FT_Face>(face_);
  FT_Int32 flags = FT_LOAD_TARGET_LIGHT | (raster ? FT_LOAD_RENDER : 0);
  if (FT_Load_Char(face, FT_ULong(codepoint), flags) != 0) {
    // A character that fails to load takes half an em and counts as rasterised with no bitmap, so
    // it is not tried on every draw.
    g.advance = float(px) * 0.5f;
    g.rasterised = true;
    return g;
  }
  FT_GlyphSlot slot = face->glyph;
  g.advance = slot->advance.x / 64.0f;
  if (!raster) return g;
  const FT_Bitmap& bm = slot->bitmap;
  g.width = int(bm.width);
  g.height = int(bm.rows);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  int x = 0, y = 0;
  // A space has no bitmap: it takes no atlas room but is still marked done.
  if (g.width > 0 && g.height > 0) {
    bool packed = Pack(g.width, g.height, x, y);
    while (!packed && GrowAtlas()) packed = Pack(g.width, g.height, x, y);
    if (!packed) {
      // The atlas is full of sizes no longer shown: start it afresh.
      ResetAtlas();
      if (!Pack(g.width, g.height, x, y)) return g;
    }
    // FreeType's rows are `pitch` bytes apart, which may exceed the width, so they are copied
    // close together first.
    std::vector<std::uint8_t> rows(std::size_t(g.width) * g.height);
    for (int r = 0; r < g.height; ++r)
      std::copy_n(bm.buffer + std::ptrdiff_t(r) * bm.pitch, g.width,
                  rows.begin() + std::ptrdiff_t(r) * g.width);
    atlas_->UpdateRegion(x, y, g.width, g.height, rows.data());
  }
  g.atlas = Rect{float(x), float(y), float(g.width), float(g.height)};
  g.rasterised = true;
  return g;
}

// Fills shelves left to right with a pixel between glyphs. A first glyph of 10 by 12 lands at (1,
// 1) and the next starts at x 12; once the row is full, the next shelf starts at y 14.
bool Font::Pack(int w, int h, int& x, int& y) {
  const int width = atlas_->width(), height = atlas_->height();
  if (w + 2 > width || h + 2 > height) return false;
  if (shelfX_ + w + 1 > width) {
    shelfY_ += shelfH_ + 1;
    shelfX_ = 1;
    shelfH_ = 0;
  }
  // The new shelf may stay open after this failure; a retry in a grown atlas goes on from it.
  if (shelfY_ + h + 1 > height) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

// Goes from 256x128 to 256x256, 512x256 and so on up to 1024x1024. The shelf position is kept, so
// packing continues where it stopped.
bool Font::GrowAtlas() {
  const int width = atlas_->width(), height = atlas_->height();
  if (width >= kMaxAtlasSide && height >= kMaxAtlasSide) return false;
  if (height < width)
    atlas_->Grow(width, height * 2);
  else
    atlas_->Grow(width * 2, height);
  ++gAtlasChanges;
  return true;
}

std::uint64_t Font::AtlasChanges() { return gAtlasChanges; }

void Font::ResetAtlas() {
  ++atlasResets_;
  ++gAtlasChanges;
  // Advances stay, so measured text keeps its widths; each glyph is packed again when next drawn.
  for (auto& [key, g] : glyphs_) g.rasterised = false;
  shelfX_ = shelfY_ = 1;
  shelfH_ = 0;
  atlas_->SetPixels({});
}

// `i` must be inside the text. It moves on by at least one byte, so decoding loops end.
char32_t Font::NextCodepoint(std::string_view s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  // A stray continuation byte, or a sequence cut off by the end of the text, costs one byte and
  // gives '?'.
  if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return U'?';
  }
  // Keeps the lead byte's payload bits. For C3 A9 that is 3, and the loop makes it (3 << 6) | 0x29
  // = 0xE9.
  char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
  for (int k = 1; k <= extra; ++k) {
    unsigned char cc = byte(i + k);
    if ((cc & 0xC0) != 0x80) {
      // Skips the lead byte alone, so the byte that broke the sequence is decoded afresh.
      ++i;
      return U'?';
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += std::size_t(extra) + 1;
  return cp;
}

}  // namespace engine
