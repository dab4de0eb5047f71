// The winner's prize never takes the balance past what its stored float counts exactly: it is
// paid up to the cap, and the winner is told what was paid.
#include <gtest/gtest.h>

#include "network/PoolManager_Net.h"
#include "platform/core/SceneObject.h"
#include "profile/PlayerInfo.h"
#include "profile/Prefs.h"
#include "support/World.h"

namespace {

TEST(PrizeCap, APrizeThatWouldPassTheCapIsPaidUpToItWithAMessage) {
  testsupport::World world;
  ASSERT_TRUE(world.LoadScene("Launch"));
  PoolManager_Net* pool = nullptr;
  world.Build([&] { pool = &engine::CreateObject("Pool").AddComponent<PoolManager_Net>(); });
  PlayerInfo* profile = PlayerInfo::Instance();
  ASSERT_TRUE(pool && profile);
  pool->prizePerWin = 50.0f;
  const float cap = Prefs::k_maxCoinBalance;
  struct Case {
    float before, after;
    std::string said;
  };
  const Case cases[] = {
      {1000.0f, 1050.0f, ""},
      {cap - 50.0f, cap, ""},
      {cap - 30.0f, cap, "Your balance is full at 16.78M coins: 30 of the prize was paid."},
      {cap, cap, "Your balance is full at 16.78M coins: the prize could not be paid."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    profile->SetCoinBalance(c.before);
    EXPECT_EQ(pool->PayPrize(*profile), c.said);
    EXPECT_EQ(profile->CoinBalance(), c.after);
  }
}

}  // namespace
