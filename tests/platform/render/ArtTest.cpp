/*
 * Checks how SVG pictures become sprites and textures, how a ball's surface is coloured, and how
 * the basic meshes are shaped. The picture tests share static state (Art's cache, its folder on
 * disk, its running count of rasterised pictures, and the Screen size), so they compare the count
 * with one noted beforehand and put the screen size back afterwards. Prefetched pictures are made
 * in the background and must be waited for before the count is read. The ball tests look colours
 * up by direction from the centre, using the same mapping from texture coordinates that the sphere
 * mesh test checks.
 */
#include "platform/render/Art.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/BallFace.h"
#include "platform/render/Mesh.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace engine {
namespace {

// Sums the red, green and blue differences, so the result runs from 0 to 3 for channels within 0
// to 1. Alpha is left out; callers that care about it check it separately.
float ColourDistance(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(ArtTest, SvgSpritesKnowTheirSizeWithoutBeingRasterised) {
  Art::ClearCache();
  int before = Art::rasterisedCount();
  auto button = Art::Load("ui/button.svg");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->pixelSize(), Vec2(160, 56));
  EXPECT_EQ(button->border, Vec4(22, 22, 22, 22));  // from data-slice
  auto table = Art::Load("showcase/table.svg", 400.0f);
  ASSERT_TRUE(table);
  EXPECT_NEAR(table->worldSize().x, 2.84f, 1e-4f);
  EXPECT_NEAR(table->worldSize().y, 1.56f, 1e-4f);
  // Checked only after the sizes and border have been read, so a getter that rasterised the
  // picture would show up here.
  EXPECT_EQ(Art::rasterisedCount(), before);
  EXPECT_FALSE(button->texture()->pixelsMade());
}

TEST(ArtTest, APrefetchedPictureIsMadeInTheBackgroundOnce) {
  Art::ClearCache();
  const int before = Art::rasterisedCount();
  Art::Prefetch("ui/panel.svg");
  Art::Prefetch("ui/panel.svg");  // already under way: not made twice
  Texture::WaitForPending(10.0);
  EXPECT_EQ(Art::rasterisedCount(), before + 1);
  Texture& t = *Art::Load("ui/panel.svg")->texture();
  EXPECT_GT(t.GetPixel(t.width() / 2, t.height() / 2).a, 0.5f);  // the made pixels, not a blank
  EXPECT_EQ(Art::rasterisedCount(), before + 1);
}

TEST(ArtTest, APictureKeptOnDiskIsReadBackInsteadOfMadeAgain) {
  // The process id keeps test runs going on at the same time out of each other's folders; a
  // leftover folder of the same name is removed before use.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("baize-kept-art-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  Art::KeepOnDisk(folder.string());
  // Emptying the cache first means a call can't be answered from memory: the picture has to come
  // from disk or be rasterised. The pixels are returned by value, so they outlive the next
  // ClearCache.
  auto made = [] {
    Art::ClearCache();
    Art::Prefetch("ui/panel.svg");
    Texture::WaitForPending(10.0);
    return Art::Load("ui/panel.svg")->texture()->pixels();
  };
  const int before = Art::rasterisedCount();
  const std::vector<std::uint8_t> first = made();
  EXPECT_EQ(Art::rasterisedCount(), before + 1);
  EXPECT_EQ(made(), first);  // read back, the same pixels
  EXPECT_EQ(Art::rasterisedCount(), before + 1);
  // A file cut short (or one for another picture) is not trusted: the picture is made again.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    std::filesystem::resize_file(entry.path(), std::filesystem::file_size(entry.path()) - 1);
  EXPECT_EQ(made(), first);
  EXPECT_EQ(Art::rasterisedCount(), before + 2);
  // The remade picture must have replaced the shortened file, or this call would raise the count
  // to before + 3.
  EXPECT_EQ(made(), first);
  EXPECT_EQ(Art::rasterisedCount(), before + 2);
  Art::KeepOnDisk("");
  Art::ClearCache();
  std::filesystem::remove_all(folder);
}

TEST(ArtTest, GeneratedArtIsKeptByItsTextNotOnlyItsName) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("baize-kept-gen-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  Art::KeepOnDisk(folder.string());
  // Only the fill changes between calls; the name stays "person". The rectangle covers the whole
  // picture, so pixel (5, 5) shows the fill whatever size it is rasterised at.
  auto made = [](const char* colour) {
    const std::string svg = std::string("<svg xmlns='http://www.w3.org/2000/svg' width='20' "
                                        "height='10'><rect width='20' height='10' fill='") +
                            colour + "'/></svg>";
    auto sprite = Art::FromSvg(svg, "person");
    return sprite->texture()->GetPixel(5, 5);
  };
  const int before = Art::rasterisedCount();
  EXPECT_GT(made("#ff0000").r, 0.9f);
  EXPECT_GT(made("#0000ff").b, 0.9f);  // the same name, another picture
  EXPECT_EQ(Art::rasterisedCount(), before + 2);
  EXPECT_GT(made("#ff0000").r, 0.9f);
  EXPECT_GT(made("#0000ff").b, 0.9f);
  EXPECT_EQ(Art::rasterisedCount(), before + 2);  // both read back
  Art::KeepOnDisk("");
  std::filesystem::remove_all(folder);
}

// Compares the sprites' identity, not their pixels: equal arguments share one sprite, while a
// different second argument must give another.
TEST(ArtTest, TheSameArgumentsGiveTheSameSprite) {
  EXPECT_EQ(Art::Load("ui/panel.svg"), Art::Load("ui/panel.svg"));
  EXPECT_NE(Art::Load("ui/panel.svg"), Art::Load("ui/panel.svg", 50.0f));
}

TEST(ArtTest, RasterisingDrawsTheSvgSizedForTheScreen) {
  // Art is rasterised a little above its size on a 1280x720 screen and in proportion above it
  // on bigger ones, up to twice its size.
  struct Case {
    // The sizes fit a factor of 1.25 times screen height / 720, held between 1 and 2. At 1080 that
    // is 1.875, so 20x10 becomes 37.5x18.75, rounded to 38x19; at 2160 it would be 3.75 and is
    // held at 2; at 360 it would be 0.625 and is held at 1.
    int screenW, screenH, textureW, textureH;
  } cases[] = {{1280, 720, 25, 13}, {1920, 1080, 38, 19}, {3840, 2160, 40, 20}, {640, 360, 20, 10}};
  const int savedW = Screen::width, savedH = Screen::height;
  for (const Case& c : cases) {
    Screen::width = c.screenW;
    Screen::height = c.screenH;
    // Text and name are the same in each case, so a picture made for the previous screen size must
    // not be handed back here.
    auto ring = Art::FromSvg(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect x="0" y="0" width="10" height="10" fill="#ff0000"/></svg>)",
        "half red");
    ASSERT_TRUE(ring);
    Texture& t = *ring->texture();
    EXPECT_EQ(t.width(), c.textureW) << c.screenW;
    EXPECT_EQ(t.height(), c.textureH) << c.screenW;
    // Both samples keep clear of the edge at half width, where red blends into transparency. In
    // the 25-texel picture the edge is at 12.5 and the samples are at 6 and 21.
    Color left = t.GetPixel(t.width() / 4, t.height() / 2),
          right = t.GetPixel(t.width() * 7 / 8, t.height() / 2);
    EXPECT_LT(ColourDistance(left, Color(1, 0, 0, 1)), 0.02f) << c.screenW;
    EXPECT_NEAR(left.a, 1.0f, 0.01f);
    EXPECT_NEAR(right.a, 0.0f, 0.01f);
  }
  Screen::width = savedW;
  Screen::height = savedH;
}

TEST(ArtTest, LargeArtHasNoMoreTexelsAcrossThanTheScreenHasPixels) {
  // A table-sized picture: a little above its size where the screen is big enough, otherwise
  // no longer than the screen's longest side (it is never drawn bigger than the screen).
  struct Case {
    // At 1280 wide the longest side is held to 1280, and 785 * 1280 / 1420 = 707.6 gives 708. At
    // 2340 there is room for 1.25 times the size: 1775x981. At 640 the picture shrinks below its
    // own size, unlike the small one above.
    int screenW, screenH, textureW, textureH;
  } cases[] = {{1280, 720, 1280, 708}, {2340, 1080, 1775, 981}, {640, 360, 640, 354}};
  const int savedW = Screen::width, savedH = Screen::height;
  for (const Case& c : cases) {
    Screen::width = c.screenW;
    Screen::height = c.screenH;
    auto table = Art::FromSvg(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="1420" height="785"><rect width="1420" height="785" fill="#0a0"/></svg>)",
        "table");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->texture()->width(), c.textureW) << c.screenW;
    EXPECT_EQ(table->texture()->height(), c.textureH) << c.screenW;
  }
  Screen::width = savedW;
  Screen::height = savedH;
}

TEST(BallFaceTest, SurfaceFollowsTheBallsKind) {
  const Color ivory(0.97f, 0.96f, 0.91f);
  const Vec3 equatorSide = Normalize(Vec3(1, 0, 0));
  const Vec3 pole(0, 1, 0);
  const Vec3 discCentre(0, 0, 1);
  // About 19 degrees from the disc's centre and on the equator, where a stripe would otherwise
  // show its band colour.
  const Vec3 discEdgeInside = Normalize(Vec3(0.35f, 0.0f, 1.0f));
  struct Case {
    int number;
    Vec3 where;
    Color expected;
    const char* what;
  };
  const Case cases[] = {
      {3, equatorSide, BallFace::MainColor(3), "a solid is its colour at the side"},
      {3, pole, BallFace::MainColor(3), "and at the pole"},
      {11, equatorSide, BallFace::MainColor(11), "a stripe is coloured on the band"},
      {11, pole, ivory, "and white at the poles"},
      {11, discEdgeInside, ivory, "the number disc is white around the number"},
      {0, equatorSide, ivory, "the cue ball is plain"},
      {8, pole, BallFace::MainColor(8), "the eight is black"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_LT(ColourDistance(BallFace(c.number).Sample(c.where, 0.01f), c.expected), 0.05f);
  }
  // Where the number is printed, dark ink; the cue ball has a small red dot instead.
  int inked = 0;
  // Tries roughly 900 directions around the disc's centre. Ivory's channels add up to 2.84, so a
  // sum below 0.5 can't be the bare disc.
  for (float dx = -0.15f; dx <= 0.15f; dx += 0.01f)
    for (float dy = -0.15f; dy <= 0.15f; dy += 0.01f) {
      Color c = BallFace(13).Sample(Normalize(discCentre + Vec3(dx, dy, 0)), 0.01f);
      if (c.r + c.g + c.b < 0.5f) ++inked;
    }
  EXPECT_GT(inked, 20);
  Color dot = BallFace(0).Sample(discCentre, 0.01f);
  EXPECT_GT(dot.r, 0.6f);
  // Ivory is also high in red, so it is the low green that tells the dot from the plain surface.
  EXPECT_LT(dot.g, 0.3f);
}

TEST(BallFaceTest, TextureMapsToTheSphereMeshCoordinates) {
  // A texel's colour is the surface colour in the direction the sphere mesh puts that texel.
  BallFace face(10);
  const int w = 64, h = 32;
  auto px = face.SphereTexture(w, h);
  ASSERT_EQ(px.size(), std::size_t(w * h * 4));
  for (int y : {1, 8, 16, 24, 30})
    for (int x : {0, 13, 32, 50}) {
      // Adding 0.5 takes the texel's centre, and pi / h is the angle one row spans, 5.6 degrees
      // for 32 rows.
      Color expected =
          face.Sample(Mesh::SphereDirection((x + 0.5f) / w, (y + 0.5f) / h), 3.14159f / h);
      // Four bytes a texel, row by row: x = 13, y = 8 starts at (8 * 64 + 13) * 4 = 2100.
      const std::uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
      EXPECT_NEAR(p[0] / 255.0f, expected.r, 0.01f);
      EXPECT_NEAR(p[2] / 255.0f, expected.b, 0.01f);
      EXPECT_EQ(p[3], 255);
    }
}

TEST(BallFaceTest, PanelPictureIsARoundBallOnTransparency) {
  auto sprite = Art::BallSprite(5);
  ASSERT_TRUE(sprite);
  Texture& t = *sprite->texture();
  EXPECT_NEAR(t.GetPixel(0, 0).a, 0.0f, 1e-3f);
  EXPECT_NEAR(t.GetPixel(63, 63).a, 0.0f, 1e-3f);
  EXPECT_NEAR(t.GetPixel(32, 50).a, 1.0f, 1e-3f);
  Color side = t.GetPixel(10, 32);  // off the number disc: orange, shaded
  EXPECT_GT(side.r, side.b + 0.3f);
  EXPECT_NE(Art::BallSprite(5), Art::BallSprite(6));
  EXPECT_TRUE(Art::EmptyBallSprite());
}

TEST(MeshTest, SphereIsClosedAndWoundOutwards) {
  auto sphere = Mesh::Sphere(24, 12);
  for (const Mesh::Vertex& v : sphere->vertices) {
    EXPECT_NEAR(Length(v.position), 0.5f, 1e-5f);
    // The radius is 0.5, so doubling a position gives its unit normal.
    EXPECT_LT(Length(v.normal - v.position * 2.0f), 1e-5f);
    EXPECT_LT(Length(v.normal - Mesh::SphereDirection(v.uv.x, v.uv.y)), 1e-5f);
  }
  int outward = 0, triangles = int(sphere->indices.size() / 3);
  for (int t = 0; t < triangles; ++t) {
    Vec3 a = sphere->vertices[sphere->indices[t * 3]].position,
         b = sphere->vertices[sphere->indices[t * 3 + 1]].position,
         c = sphere->vertices[sphere->indices[t * 3 + 2]].position;
    // a + b + c points from the centre through the triangle's middle, so a positive product means
    // the winding faces outwards. A triangle with no area gives zero and fails the count, so the
    // poles may not contain any.
    if (Dot(Cross(b - a, c - a), a + b + c) > 0) ++outward;
  }
  EXPECT_EQ(outward, triangles);
}

TEST(MeshTest, BoxAndQuadShapes) {
  auto box = Mesh::Box(Vec3(2, 1, 0.5f));
  EXPECT_EQ(box->bounds().Size(), Vec3(2, 1, 0.5f));
  for (std::size_t t = 0; t < box->indices.size(); t += 3) {
    const auto& v0 = box->vertices[box->indices[t]];
    Vec3 n = Cross(box->vertices[box->indices[t + 1]].position - v0.position,
                   box->vertices[box->indices[t + 2]].position - v0.position);
    // The winding must agree with the stored normal; one corner's normal stands for the whole
    // triangle.
    EXPECT_GT(Dot(n, v0.normal), 0.0f);
  }
  auto quad = Mesh::Quad();
  EXPECT_FALSE(quad->closed);
  EXPECT_EQ(quad->bounds().Size(), Vec3(1, 1, 0));
}

}  // namespace
}  // namespace engine
