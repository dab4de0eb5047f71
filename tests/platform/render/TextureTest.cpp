/*
 * Checks the halving that gives a texture's next smaller level, comparing HalfSize byte for byte
 * with means worked out by hand.
 */
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(TextureTest, EachSmallerLevelIsTheMeanOfWhatItCovers) {
  struct Case {
    const char* what;
    int width, height, bytesPerPixel;
    Bytes pixels, half;
  };
  // Means round to the nearest value: 201 / 4 gives 50 and 71 / 2 gives 36. In five by three, the
  // first texel covers two columns of three rows, 12 / 6 = 2, and the second covers the other
  // three columns, 72 / 9 = 8.
  const Case cases[] = {
      {"two by two to one", 2, 2, 1, {0, 100, 50, 51}, {50}},
      // An odd last column folds into the texel beside it instead of being dropped.
      {"three wide", 3, 1, 1, {0, 90, 255}, {115}},
      {"one tall keeps its height", 4, 1, 1, {10, 20, 30, 41}, {15, 36}},
      {"five by three",
       5,
       3,
       1,
       {0, 0, 9, 9, 9,  //
        0, 0, 9, 9, 9,  //
        6, 6, 6, 6, 6},
       {2, 8}},
      {"premultiplied colour channels apart",
       2,
       2,
       4,
       {255, 0, 0, 255, 0, 0, 0, 0, 0, 128, 0, 128, 0, 0, 0, 0},
       {64, 32, 0, 96}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Texture::HalfSize(c.pixels, c.width, c.height, c.bytesPerPixel), c.half);
  }
}

}  // namespace
}  // namespace engine
