/*
 * Checks the table as the match scene assembles it, where the other table tests use the bare body.
 * Each test builds a match world and runs one frame before it looks at the table or its pockets.
 * The expected places come from TableBody, so scene and physics must agree on them.
 */
#include "match/PointGroup.h"
#include "match/Pocket.h"
#include "platform/render/SpriteRenderer.h"
#include "profile/TableProperties.h"
#include "MatchWorld.h"

namespace matchtest {
namespace {

TEST(TableTest, PointsAndAreasAreTheTablesAndTheMarkingStartsHidden) {
  MatchWorld m;
  PoolManager_Local& match = m.Build();
  m.world->Step(1);
  Table& table = *match.PoolTable();
  EXPECT_EQ(table.HeadSpot()->position(), TableBody::HeadSpot());
  EXPECT_EQ(table.FootSpot()->position(), TableBody::FootSpot());
  EXPECT_EQ(table.CenterPoint()->position(), TableBody::CenterPoint());
  for (const auto& [bounds, expected] :
       {std::pair{table.PlayingAreaBounds(), TableBody::PlayingAreaBounds()},
        std::pair{table.HeadStringAreaBounds(), TableBody::HeadStringAreaBounds()}}) {
    // Two opposite corners fix a box completely, so these two distances compare the whole area.
    EXPECT_LT(engine::Distance(bounds.Min(), expected.Min()), 1e-5f);
    EXPECT_LT(engine::Distance(bounds.Max(), expected.Max()), 1e-5f);
  }
  EXPECT_FALSE(table.headStringArea->activeSelf());
  table.ShowHeadStringArea();
  EXPECT_TRUE(table.headStringArea->activeSelf());
}

TEST(TableTest, ADesignSetsThePictureAndOneWithoutAPictureLeavesItEmpty) {
  MatchWorld m;
  PoolManager_Local& match = m.Build();
  m.world->Step(1);
  Table& table = *match.PoolTable();
  TableProperties design;
  design.tableSprite = "tables/royal.svg";
  table.SetProperties(design);
  // Must hold first, or the null check after clearing the name would prove nothing.
  ASSERT_NE(table.tableRenderer->sprite, nullptr);
  design.tableSprite.clear();
  table.SetProperties(design);
  EXPECT_EQ(table.tableRenderer->sprite, nullptr);

  // Without its renderer the table keeps whatever picture the scene shows.
  table.tableRenderer = nullptr;
  // Nothing is asserted afterwards: the test passes if the call returns with the renderer null.
  table.SetProperties(TableProperties{});
}

TEST(TableTest, PocketsAreTaggedTriggersWithPathsIntoTheBody) {
  MatchWorld m;
  m.Build();
  m.world->Step(1);
  const auto pockets = engine::FindObjectsWithTag("Pocket");
  ASSERT_EQ(pockets.size(), 6u);
  for (engine::SceneObject* object : pockets) {
    Pocket* pocket = object->GetComponent<Pocket>();
    ASSERT_NE(pocket, nullptr);
    ASSERT_NE(pocket->path.get(), nullptr);
    // An empty path would let the loop below pass without checking a node.
    ASSERT_GE(pocket->path->NodeCount(), 1);
    // At such a depth even the top of a ball centred on the node is below y = 0, the level of the
    // cloth.
    for (engine::Transform* node : pocket->path->Nodes())
      EXPECT_LT(node->position().y, -TableBody::BALL_RADIUS);
  }
  EXPECT_EQ(engine::FindObjectsWithTag("AIPocketDetector").size(), 6u);
}

}  // namespace
}  // namespace matchtest
