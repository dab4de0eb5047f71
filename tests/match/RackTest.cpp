#include "match/GameManager.h"
#include "match/PoolUtils.h"
#include "MatchWorld.h"

#include <set>

namespace matchtest {
namespace {

using engine::Vec3;

// Row 0 is the apex; rows lie 1.8 radii apart along x and places 2.1 radii apart along z, centred
// on the foot spot's line. In row 4, place 0 is at z + 4.2R and place 4 at z - 4.2R. Row 2, place
// 1 falls on the line itself.
Vec3 RackPlace(int row, int place) {
  const Vec3 f = TableBody::FootSpot();
  return {f.x + 1.8f * R * row, f.y, f.z + 1.05f * R * row - 2.1f * R * place};
}

// The ball resting nearest to a rack place, or -1.
int BallAt(PoolManager& match, const Vec3& place) {
  // The nearest places are about 2.08 radii apart, so with a reach of 0.2 radii a ball can match
  // one place at most.
  for (int n = 1; n <= 15; ++n)
    if (engine::Distance(match.GetBall(n)->transform().position(), place) < 0.2f * R) return n;
  return -1;
}

TEST(RackTest, EveryBallOnceWithTheEightInTheMiddleAndBothGroupsInTheBackCorners) {
  // Both sets collect over all the seeds, because variety cannot be judged from one rack.
  std::set<BallType> firstCornerTypes;
  std::set<int> apexBalls;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    MatchWorld m(1.0f / 60.0f, seed);
    PoolManager& match = m.Build();
    m.world->Step(1);

    std::set<int> seen;
    for (int row = 0; row <= 4; ++row)
      for (int place = 0; place <= row; ++place) seen.insert(BallAt(match, RackPlace(row, place)));
    EXPECT_EQ(seen.size(), 15u) << "seed " << seed;
    // Needed beside the size check: one empty place would add -1 to fourteen real numbers and
    // still make fifteen entries.
    EXPECT_EQ(seen.count(-1), 0u) << "seed " << seed;

    // The middle of the third row is the one place with a fixed ball.
    EXPECT_EQ(BallAt(match, RackPlace(2, 1)), 8);
    const BallType corner0 = BallTypeOfNumber(BallAt(match, RackPlace(4, 0)));
    const BallType corner4 = BallTypeOfNumber(BallAt(match, RackPlace(4, 4)));
    EXPECT_TRUE((corner0 == BallType::SOLID && corner4 == BallType::STRIPED) ||
                (corner0 == BallType::STRIPED && corner4 == BallType::SOLID))
        << "seed " << seed;
    firstCornerTypes.insert(corner0);
    apexBalls.insert(BallAt(match, RackPlace(0, 0)));
  }
  EXPECT_EQ(firstCornerTypes.size(), 2u) << "which corner gets which group should vary";
  EXPECT_GT(apexBalls.size(), 3u) << "the other places should be shuffled";
}

TEST(RackTest, RandomBallsByType) {
  MatchWorld m;
  PoolManager& match = m.Build();
  m.world->Step(1);
  // Asking for the unknown type gives null, while the call without a type further down draws from
  // the balls of both groups.
  EXPECT_EQ(match.GetRandomBall(BallType::UNKNOWN), nullptr);
  EXPECT_EQ(match.GetRandomBall(BallType::CUE), match.CueBall());
  EXPECT_EQ(match.GetRandomBall(BallType::EIGHT), match.GetBall(8));
  std::set<int> solids, stripes, any;
  // If the draws are even, the chance that a given one of fourteen balls never turns up in 300 is
  // about 2 in 10 billion, so a missing number points to the selection.
  for (int i = 0; i < 300; ++i) {
    solids.insert(match.GetRandomBall(BallType::SOLID)->BallNumber());
    stripes.insert(match.GetRandomBall(BallType::STRIPED)->BallNumber());
    any.insert(match.GetRandomBall()->BallNumber());
  }
  EXPECT_EQ(solids, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(stripes, (std::set<int>{9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(any.count(8), 0u);
  EXPECT_EQ(any.size(), 14u);
}

TEST(RackTest, RandomizeBallsShufflesACopyAndLeavesOutTheExcluded) {
  MatchWorld m;
  PoolManager& match = m.Build();
  m.world->Step(1);
  std::vector<Ball*> all;
  for (int n = 1; n <= 15; ++n) all.push_back(match.GetBall(n));
  // A copy of the order, to show that the call leaves the caller's list as it was.
  const std::vector<Ball*> original = all;

  const std::vector<Ball*> shuffled = match.RandomizeBalls(all);
  EXPECT_EQ(all, original);
  // Equal sets show that no ball is lost; the size of fifteen below rules out repeats.
  EXPECT_EQ(std::set<Ball*>(shuffled.begin(), shuffled.end()),
            std::set<Ball*>(all.begin(), all.end()));
  EXPECT_EQ(shuffled.size(), 15u);

  const std::vector<Ball*> except = {match.GetBall(8), match.GetBall(1), match.GetBall(15)};
  const std::vector<Ball*> rest = match.RandomizeBalls(all, except);
  EXPECT_EQ(rest.size(), 12u);
  for (Ball* excluded : except) EXPECT_EQ(std::count(rest.begin(), rest.end(), excluded), 0);
}

TEST(RackTest, ShuffleIsAPermutationThatChangesOrder) {
  engine::Random::Seed(3);
  const std::vector<int> list = {1, 2, 3, 4, 5, 6, 7, 8};
  // One shuffle may happen to return the same order, so a change is asked for only once in ten
  // tries.
  bool reordered = false;
  for (int i = 0; i < 10; ++i) {
    std::vector<int> shuffled = PoolUtils::Shuffle(list);
    reordered = reordered || shuffled != list;
    // The source list is ascending, so sorting the result must give it back exactly if nothing was
    // lost, added or repeated.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, list);
  }
  EXPECT_TRUE(reordered);
  EXPECT_TRUE(PoolUtils::Shuffle(std::vector<int>{}).empty());
}

TEST(RackTest, OverlapIsStrictlyInsideTheClearance) {
  // Radii and offset chosen so that every value is exact in floating point.
  const Vec3 a(0.0f);
  // The limit here is 2.0, and a distance of exactly 2.0 does not count as overlap. The next case
  // is 1/128 closer and does.
  EXPECT_FALSE(PoolManager::DoBallsOverlap(a, 0.5f, Vec3(2.0f, 0.0f, 0.0f), 0.5f, 1.0f));
  EXPECT_TRUE(PoolManager::DoBallsOverlap(a, 0.5f, Vec3(1.9921875f, 0.0f, 0.0f), 0.5f, 1.0f));
  // With a zero offset the limit is the sum of the radii, 0.25 + 0.25 = 0.5, so balls that just
  // touch do not overlap.
  EXPECT_FALSE(PoolManager::DoBallsOverlap(a, 0.25f, Vec3(0.0f, 0.0f, 0.5f), 0.25f, 0.0f));
  EXPECT_TRUE(PoolManager::DoBallsOverlap(a, 0.25f, Vec3(0.0f, 0.0f, 0.4921875f), 0.25f, 0.0f));
}

TEST(RackTest, OverlapTestSkipsTheBallItselfAndCountsPocketedBalls) {
  MatchWorld m;
  PoolManager& match = m.Build();
  m.world->Step(1);
  Ball& cue = *match.CueBall();
  const float offset = 0.15f;
  // The cue ball is at distance zero from itself and would always report an overlap if it were not
  // skipped.
  EXPECT_FALSE(match.BallOverlapsOtherBalls(cue, cue.transform().position(), offset));

  const Vec3 eight = match.GetBall(8)->transform().position();
  // This point is also only 0.1 radii from the place beside the eight, so that neighbour blocks it
  // as well.
  EXPECT_TRUE(match.BallOverlapsOtherBalls(cue, eight + Vec3(0.0f, 0.0f, 2.2f * R), offset));
  // Racked neighbours are 2.084 radii apart: clear of touching, inside the placing clearance.
  EXPECT_FALSE(match.BallOverlapsOtherBalls(*match.GetBall(8), eight, 0.0f));
  EXPECT_TRUE(match.BallOverlapsOtherBalls(*match.GetBall(8), eight, offset));

  // A ball in the tray still blocks a place beside it.
  m.Place(9, Vec3(1.56f, R, -0.46f));
  // Two radii away the balls would just touch, which the placing offset turns into an overlap.
  EXPECT_TRUE(match.BallOverlapsOtherBalls(cue, Vec3(1.56f, R, -0.46f + 2.0f * R), offset));
}

TEST(RackTest, BallsJoinTheRegistryByNumberAndLeaveItWhenDisabled) {
  MatchWorld m;
  PoolManager& match = m.Build();
  m.world->Step(1);
  // Fifteen object balls and the cue ball, which is registered as number 0.
  EXPECT_EQ(GameManager::BallsCount(), 16);
  for (int n = 0; n <= 15; ++n) {
    ASSERT_NE(GameManager::GetBall(n), nullptr);
    EXPECT_EQ(GameManager::GetBall(n)->BallNumber(), n);
    EXPECT_EQ(GameManager::GetBall(n)->sceneObject().name, "BALL " + std::to_string(n));
  }
  // Numbers outside 0 to 15 give null, so callers can ask without checking the range first.
  EXPECT_EQ(match.GetBall(16), nullptr);
  EXPECT_EQ(match.GetBall(-1), nullptr);
  EXPECT_EQ(match.GetBall(0), match.CueBall());

  match.GetBall(4)->sceneObject().SetActive(false);
  // Looked up with no frame in between: disabling a ball takes it out of the registry at once.
  EXPECT_EQ(GameManager::GetBall(4), nullptr);
  EXPECT_EQ(GameManager::BallsCount(), 15);
  // The 4 is already gone, so its lookup gives null and the loop passes over it.
  for (int n = 0; n <= 15; ++n)
    if (Ball* ball = GameManager::GetBall(n)) engine::Destroy(&ball->sceneObject());
  // The count is read after one more frame, by which time the destroyed balls must have left the
  // registry.
  m.world->Step(1);
  EXPECT_EQ(GameManager::BallsCount(), 0);
}

}  // namespace
}  // namespace matchtest
