// Buying coins as a player does, by touches only: from the main menu's hub into the coin
// store, a pack, the store's confirmation, and the new balance on every coin label.
#include <gtest/gtest.h>

#include <string>

#include "e2e/TouchSteps.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/PlayerInfo.h"
#include "screens/CoinsShopUI.h"
#include "screens/IAPItemUI.h"
#include "screens/PoolSceneManager.h"
#include "screens/ShopUI.h"
#include "support/World.h"

namespace {

using testsupport::World;

bool ArriveAtAfterTheChange(World& world, const std::string& scene) {
  return world.StepUntil(
      [&] {
        PoolSceneManager* nav = PoolSceneManager::Instance();
        return !(nav && nav->IsChangingScene()) && engine::SceneManager::ActiveSceneName() == scene;
      },
      900);
}

using e2e::LastPopup;
using e2e::TapOn;

std::string BalanceLabel() {
  engine::SceneObject* label = engine::Find("Balance");
  engine::Text* text = label ? label->GetComponentInChildren<engine::Text>() : nullptr;
  return text ? text->text : "";
}

TEST(CoinStoreByTouch, APackBoughtFromTheHubShowsOnEveryCoinLabel) {
  World world;
  ASSERT_TRUE(world.runtime().LoadStartScene());
  ASSERT_TRUE(ArriveAtAfterTheChange(world, "EditProfile"));
  TapOn(world, "OkButton");
  ASSERT_TRUE(ArriveAtAfterTheChange(world, "MainMenu"));
  world.Step();
  TapOn(world, "GuestButton");
  TapOn(world, "WelcomePlayButton");
  PlayerInfo* profile = PlayerInfo::Instance();
  const float start = profile->CoinBalance();
  ASSERT_EQ(BalanceLabel(), "1000");

  // The hub's coin shop: the plus on the coin pill opens the shop on its coin store.
  TapOn(world, "BuyCoins");
  ASSERT_TRUE(ArriveAtAfterTheChange(world, "Shop"));
  ShopUI* shop = world.Find<ShopUI>();
  EXPECT_EQ(shop->selectedTabIdx, 2);
  CoinsShopUI* coins = world.Find<CoinsShopUI>();
  ASSERT_NE(coins, nullptr);
  ASSERT_FALSE(coins->productUIHandlers.empty());
  IAPItemUI& pack = *coins->productUIHandlers.front();
  ASSERT_EQ(pack.productId, "coins_1000");
  EXPECT_EQ(pack.priceTxt->text, "$0.99");

  // The pack, then Buy in the store's confirmation.
  TapOn(world, &pack.image->sceneObject());
  world.StepSeconds(0.6f);
  EXPECT_EQ(LastPopup(world).rfind("popup: 1,000 Coins | Buy 1,000 Coins for $0.99?", 0), 0u)
      << LastPopup(world);
  EXPECT_FLOAT_EQ(profile->CoinBalance(), start) << "nothing before the confirmation";
  TapOn(world, "PositiveBtn");
  world.StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(profile->CoinBalance(), start + 1000.0f);
  EXPECT_EQ(LastPopup(world),
            "popup: + 1,000 Coins! | You have successfully purchased 1,000 coins.\\n\\nNew "
            "balance: 2000");
  EXPECT_EQ(BalanceLabel(), "2000");
  TapOn(world, "PositiveBtn");  // OK
  world.StepSeconds(0.6f);

  // Cancel in the confirmation buys nothing. The price under the picture starts the purchase as
  // the picture does.
  TapOn(world, &pack.priceTxt->sceneObject());
  world.StepSeconds(0.6f);
  EXPECT_EQ(LastPopup(world).rfind("popup: 1,000 Coins | Buy 1,000 Coins for $0.99?", 0), 0u)
      << LastPopup(world);
  TapOn(world, "NegativeBtn");
  world.StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(profile->CoinBalance(), start + 1000.0f);

  TapOn(world, "CloseButton");
  ASSERT_TRUE(ArriveAtAfterTheChange(world, "MainMenu"));
  world.Step();
  EXPECT_EQ(BalanceLabel(), "2000") << "the menu's coin label";
}

}  // namespace
