#include "platform/render/CachedLayer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Area = CachedLayer::Area;
using Selection = CachedLayer::Selection;

const Area kWindow{0, 0, 1280, 720};
const Area kTable{100, 100, 1100, 650};
const Area kTopLeft{0, 650, 500, 720};
const Area kTopRight{700, 650, 1280, 720};
const Area kOnTable{400, 300, 600, 400};
const Area kOverTopLeft{450, 600, 520, 700};  // reaches the table and the left panel

TEST(CachedLayerTest, KeepsWhatStaysAndTouchesNothingLeftOutBeforeIt) {
  struct Case {
    const char* what;
    CachedLayer::Pieces last, frame;
    Selection kept;
  };
  const Case cases[] = {
      {"all as they were",
       {{1, kWindow}, {2, kTable}, {3, kTopLeft}},
       {{1, kWindow}, {2, kTable}, {3, kTopLeft}},
       {0, 1, 2}},
      {"the backdrop changed: nothing is kept",
       {{1, kWindow}, {2, kTable}, {3, kTopLeft}},
       {{9, kWindow}, {2, kTable}, {3, kTopLeft}},
       {}},
      {"no frame before",
       {},
       {{1, kWindow}, {2, kTable}},
       {}},
      // The balls move: a panel beside the table is kept, a label over the table is not.
      {"the world moves under a label",
       {{1, kWindow}, {2, kTable}, {3, kTopLeft}, {4, kOnTable}},
       {{1, kWindow}, {5, kTable}, {3, kTopLeft}, {4, kOnTable}},
       {0, 2}},
      // A piece left out because it changed keeps out a still one drawn over it later, and so
      // does one left out only because of what lay beneath it.
      {"left out because of what it covers",
       {{1, kWindow}, {2, kTable}, {3, kTopLeft}, {4, kOverTopLeft}, {6, kTopLeft}, {7, kTopRight}},
       {{1, kWindow}, {5, kTable}, {8, kTopLeft}, {4, kOverTopLeft}, {6, kTopLeft}, {7, kTopRight}},
       {0, 5}},
      // A run that moved to another place in the list is still the same drawing.
      {"a run that was there in another place",
       {{1, kWindow}, {3, kTopLeft}, {7, kTopRight}},
       {{1, kWindow}, {7, kTopRight}, {10, kOnTable}, {3, kTopLeft}},
       {0, 1, 3}},
      {"a piece drawing nowhere overlaps nothing",
       {{1, kWindow}, {2, kTable}, {3, Area{}}},
       {{1, kWindow}, {5, kTable}, {3, Area{}}},
       {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CachedLayer::Keepable(c.frame, c.last), c.kept);
  }
}

// Balls at rest are drawn every frame (the layer keeps no depth for them): a still panel over
// them must then be drawn after them every frame too, and one beside them may stay on the layer.
TEST(CachedLayerTest, APieceDrawnEachFrameKeepsOutWhatLiesOverIt) {
  const CachedLayer::Pieces still = {{1, kWindow}, {2, kTable}, {3, kTopLeft}, {4, kOnTable}};
  EXPECT_EQ(CachedLayer::Keepable(still, still, 1), (Selection{0, 2}));
  EXPECT_EQ(CachedLayer::Keepable(still, still), (Selection{0, 1, 2, 3}));
}

// The layer is drawn again only where what it holds and what it is to hold differ: pieces it
// no longer keeps, pieces it is to keep that it does not hold, and a piece that changed place.
TEST(CachedLayerTest, IsMendedWhereItsPiecesChanged) {
  struct Case {
    const char* what;
    CachedLayer::Pieces held, frame;
    Selection keep;
    std::optional<Area> mend;
  };
  const Case cases[] = {
      {"a panel joins", {{1, kWindow}, {2, kTable}}, {{1, kWindow}, {2, kTable}, {3, kTopLeft}},
       {0, 1, 2}, kTopLeft},
      {"a panel goes", {{1, kWindow}, {2, kTable}, {3, kTopLeft}}, {{1, kWindow}, {2, kTable}},
       {0, 1}, kTopLeft},
      {"a panel changes, another stays",
       {{1, kWindow}, {3, kTopLeft}, {7, kTopRight}},
       {{1, kWindow}, {8, kTopLeft}, {7, kTopRight}},
       {0, 1, 2}, kTopLeft},
      {"two change: the box around both",
       {{1, kWindow}, {3, kTopLeft}, {4, kOnTable}},
       {{1, kWindow}, {8, kTopLeft}, {9, kOnTable}},
       {0, 1, 2}, Area{0, 300, 600, 720}},
      {"two change places: the one moved",
       {{1, kWindow}, {3, kTopLeft}, {7, kTopRight}},
       {{1, kWindow}, {7, kTopRight}, {3, kTopLeft}},
       {0, 1, 2}, kTopLeft},
      {"a piece drawing nowhere widens nothing",
       {{1, kWindow}, {2, kTable}},
       {{1, kWindow}, {2, kTable}, {5, Area{}}, {3, kTopLeft}},
       {0, 1, 2, 3}, kTopLeft},
      {"the backdrop changed: drawn whole", {{1, kWindow}, {2, kTable}},
       {{9, kWindow}, {2, kTable}}, {0, 1}, std::nullopt},
      {"nearly everything changed: drawn whole", {{1, kWindow}, {2, kWindow}},
       {{1, kWindow}, {5, kWindow}}, {0, 1}, std::nullopt},
      {"nothing held: drawn whole", {}, {{1, kWindow}, {2, kTable}}, {0, 1}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Area> mend = CachedLayer::ChangedArea(c.held, c.frame, c.keep, 1280, 720);
    ASSERT_EQ(mend.has_value(), c.mend.has_value());
    if (!mend) continue;
    EXPECT_EQ(mend->x0, c.mend->x0);
    EXPECT_EQ(mend->y0, c.mend->y0);
    EXPECT_EQ(mend->x1, c.mend->x1);
    EXPECT_EQ(mend->y1, c.mend->y1);
  }
}

TEST(CachedLayerTest, AreasOverlapOnlyWhereTheyShareInnerPixels) {
  EXPECT_TRUE(kTable.Overlaps(kOnTable));
  EXPECT_TRUE(kOverTopLeft.Overlaps(kTable));
  EXPECT_TRUE(kOverTopLeft.Overlaps(kTopLeft));
  EXPECT_FALSE(kTable.Overlaps(kTopLeft));  // edge to edge
  EXPECT_FALSE(kTopLeft.Overlaps(kTopRight));
  EXPECT_FALSE(Area{}.Overlaps(kWindow));
}

}  // namespace
}  // namespace engine
