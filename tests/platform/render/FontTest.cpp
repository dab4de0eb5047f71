#include "platform/render/Font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/Texture.h"

namespace engine {
namespace {

// The coverage of a glyph's bitmap as it stands in the atlas.
std::vector<std::uint8_t> InAtlas(Font& font, const Font::Glyph& g) {
  const std::vector<std::uint8_t>& pixels = font.atlas()->pixels();
  const int width = font.atlas()->width();
  std::vector<std::uint8_t> out;
  for (int y = int(g.atlas.y); y < int(g.atlas.y + g.atlas.height); ++y)
    for (int x = int(g.atlas.x); x < int(g.atlas.x + g.atlas.width); ++x)
      out.push_back(pixels[std::size_t(y) * width + x]);
  return out;
}

TEST(FontTest, TheAtlasStartsSmallAndGrowsWithTheGlyphsKeptInPlace) {
  Font font(Font::RegularPath());
  ASSERT_TRUE(font.loaded());
  const int firstArea = font.atlas()->width() * font.atlas()->height();
  EXPECT_LE(firstArea, 256 * 256) << "an atlas starts at a small part of its largest size";
  const Font::Glyph first = font.RasterisedGlyph(U'g', 40.0f);
  const std::vector<std::uint8_t> before = InAtlas(font, first);
  ASSERT_FALSE(before.empty());
  // Enough glyphs at large sizes to fill the first sizes several times over.
  const std::uint64_t changes = Font::AtlasChanges();
  for (float size = 30.0f; size <= 90.0f; size += 6.0f)
    for (char32_t c = U'A'; c <= U'Z'; ++c) font.RasterisedGlyph(c, size);
  EXPECT_GT(font.atlas()->width() * font.atlas()->height(), firstArea);
  EXPECT_GT(Font::AtlasChanges(), changes);
  EXPECT_LE(font.atlas()->width(), Font::kMaxAtlasSide);
  EXPECT_LE(font.atlas()->height(), Font::kMaxAtlasSide);
  EXPECT_EQ(font.atlasResets(), 0) << "grown, not started afresh";
  // The first glyph is where it was, and so are its pixels.
  const Font::Glyph& again = font.RasterisedGlyph(U'g', 40.0f);
  EXPECT_EQ(again.atlas.x, first.atlas.x);
  EXPECT_EQ(again.atlas.y, first.atlas.y);
  EXPECT_EQ(InAtlas(font, again), before);
}

TEST(FontTest, AFullAtlasAtItsLargestStartsAfresh) {
  Font font(Font::RegularPath());
  ASSERT_TRUE(font.loaded());
  // Every size of a whole alphabet: more than the largest atlas holds.
  for (float size = 40.0f; size <= 256.0f && font.atlasResets() == 0; size += 1.0f)
    for (char32_t c = U'A'; c <= U'Z'; ++c) font.RasterisedGlyph(c, size);
  EXPECT_EQ(font.atlas()->width(), Font::kMaxAtlasSide);
  EXPECT_EQ(font.atlas()->height(), Font::kMaxAtlasSide);
  EXPECT_GE(font.atlasResets(), 1);
  // A glyph asked for after the reset is drawn again into the fresh atlas.
  const Font::Glyph& g = font.RasterisedGlyph(U'Q', 60.0f);
  EXPECT_TRUE(g.rasterised);
  EXPECT_GT(g.width, 0);
}

}  // namespace
}  // namespace engine
