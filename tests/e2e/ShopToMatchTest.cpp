// A player spends coins in the shop and feels it in the next match, driven by touches only:
// from the main menu into the shop, buy a cue the balance pays for and select it, back to the
// menu, a match against the computer with that cue's strength, spin, time per shot and guide
// line; then a cue the balance cannot pay for, its pop-up with the shortfall, and "Buy Coins" to
// the coin store, where a pack pays for a table design that is the next match's cloth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "e2e/TouchSteps.h"
#include "match/PoolManager.h"
#include "match/Table.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "players/CueController.h"
#include "players/GuideLineController.h"
#include "players/Player.h"
#include "profile/PlayerInfo.h"
#include "screens/CueShopItem.h"
#include "screens/CoinsShopUI.h"
#include "screens/CuesShopUI.h"
#include "screens/IAPItemUI.h"
#include "screens/PlayerUI.h"
#include "screens/PoolSceneManager.h"
#include "screens/ShopUI.h"
#include "screens/TableShopItem.h"
#include "screens/TablesShopUI.h"
#include "screens/Timer.h"
#include "support/MatchViews.h"
#include "support/World.h"

namespace {

using engine::Vec2;
using testsupport::World;

using e2e::ArriveAt;
using e2e::LastPopup;
using e2e::TapOn;

// A control inside one cue's entry of the shop.
const engine::SceneObject* InEntry(World& world, const std::string& cueId,
                                   const std::string& path) {
  for (auto& item : world.Find<CuesShopUI>()->cueUIHandlers) {
    if (!item || item->cueId != cueId) continue;
    engine::Transform* at = &item->sceneObject().transform();
    for (size_t start = 0; at && start <= path.size();) {
      const size_t slash = std::min(path.find('/', start), path.size());
      at = at->Find(path.substr(start, slash - start));
      start = slash + 1;
    }
    return at ? &at->sceneObject() : nullptr;
  }
  return nullptr;
}

// Until a match is left by its pause screen, the menu greets the player at every opening.
void PastTheWelcome(World& world) {
  world.Step();
  if (engine::Find("GuestButton")) TapOn(world, "GuestButton");
  if (engine::Find("WelcomePlayButton")) TapOn(world, "WelcomePlayButton");
}

float TimerFill(Player& player) { return PanelOf(player).timer->TimerImage()->fillAmount; }

TEST(ShopToMatch, ABoughtCueIsTheNextMatchsCueAndTheShortfallLeadsToTheCoinStore) {
  World::Options options;
  options.seed = 3;
  World world(options);
  ASSERT_TRUE(world.runtime().LoadStartScene());
  ASSERT_TRUE(ArriveAt(world, "EditProfile"));  // a first launch: 1000 coins, the club cue
  TapOn(world, "OkButton");
  ASSERT_TRUE(ArriveAt(world, "MainMenu"));
  PastTheWelcome(world);
  PlayerInfo* profile = PlayerInfo::Instance();
  ASSERT_FLOAT_EQ(profile->CoinBalance(), 1000.0f);

  // Buy the Oak Classic (500 coins) and select it.
  TapOn(world, "ShopButton");
  ASSERT_TRUE(ArriveAt(world, "Shop"));
  TapOn(world, InEntry(world, "cue_oak", "BuyOptions/BuyButton"));
  EXPECT_FLOAT_EQ(profile->CoinBalance(), 500.0f);
  EXPECT_TRUE(profile->IsCueOwned("cue_oak"));
  EXPECT_EQ(profile->SelectedCue(), "cue_club");
  EXPECT_FALSE(InEntry(world, "cue_oak", "BuyOptions")->activeSelf());
  TapOn(world, InEntry(world, "cue_oak", "SelectButton"));
  EXPECT_EQ(profile->SelectedCue(), "cue_oak");
  TapOn(world, "CloseButton");
  ASSERT_TRUE(ArriveAt(world, "MainMenu"));
  EXPECT_FLOAT_EQ(profile->CoinBalance(), 500.0f) << "the hub keeps what is left";
  PastTheWelcome(world);

  // The match: 22 seconds a shot and a 0.16 m guide line, as the oak cue gives.
  const CueStats oak = *profile->GetCue("cue_oak");
  TapOn(world, "BotMatchOption");
  ASSERT_TRUE(ArriveAt(world, "Game_Local"));
  PoolManager* match = world.Find<PoolManager>();
  ASSERT_NE(match, nullptr);
  ASSERT_TRUE(world.StepUntil(
      [&] {
        Player* p = Player::Of(match->CurrentPlayer());
        return p && p->ui() && p->CueController() && TimerFill(*p) < 1.0f;
      },
      600));
  Player* shooter = Player::Of(match->CurrentPlayer());
  const CueController& playing = *shooter->CueController();
  EXPECT_FLOAT_EQ(playing.MinStrength(), oak.minStrength);
  EXPECT_FLOAT_EQ(playing.MaxStrength(), oak.maxStrength);
  EXPECT_FLOAT_EQ(playing.MaxSpin(), oak.maxSpin);
  EXPECT_FLOAT_EQ(playing.MaxTimePerMove(), oak.timePerMove);
  const float before = TimerFill(*shooter);
  world.StepSeconds(1.5f);
  ASSERT_EQ(match->CurrentPlayer(), shooter);
  // The timer runs down by its share of the cue's time per shot (the club cue's 20 seconds
  // would take 0.075).
  EXPECT_NEAR(before - TimerFill(*shooter), 1.5f / oak.timePerMove, 0.002f);
  GuideLineController* guide = shooter->CueController()->guideLine.get();
  ASSERT_NE(guide, nullptr);
  ASSERT_TRUE(world.StepUntil([&] { return guide->lineTargetRenderer->enabled(); }, 120))
      << "the break's guide line meets the rack";
  EXPECT_NEAR(guide->lineTargetRenderer->size().y, oak.aimLength, 1e-3f);
  EXPECT_NE(oak.aimLength, profile->GetCue("cue_club")->aimLength);

  // Leave the match and try a cue the 500 coins cannot pay for.
  TapOn(world, "PauseBtn");
  world.StepSeconds(0.5f);
  TapOn(world, "QuitBtn");
  ASSERT_TRUE(ArriveAt(world, "MainMenu"));
  TapOn(world, "ShopButton");
  ASSERT_TRUE(ArriveAt(world, "Shop"));
  TapOn(world, InEntry(world, "cue_ember", "BuyOptions/BuyButton"));
  world.StepSeconds(0.6f);
  const std::string popup = LastPopup(world);
  const std::string shortfall = "\\n\\nCoins needed: 700";
  ASSERT_GE(popup.size(), shortfall.size());
  EXPECT_EQ(popup.substr(popup.size() - shortfall.size()), shortfall) << popup;
  EXPECT_FALSE(profile->IsCueOwned("cue_ember"));
  TapOn(world, "PositiveBtn");  // "Buy Coins"
  world.StepSeconds(0.6f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Shop");
  EXPECT_EQ(world.Find<ShopUI>()->selectedTabIdx, 2);
  EXPECT_TRUE(engine::Find("CoinsPage") != nullptr);
  EXPECT_FLOAT_EQ(profile->CoinBalance(), 500.0f);

  // A pack of 1000 (Buy in the store's confirmation, OK on what it gave), then the Royal Blue
  // design for 1500 on the tables tab, selected.
  IAPItemUI& pack = *world.Find<CoinsShopUI>()->productUIHandlers.front();
  ASSERT_EQ(pack.productId, "coins_1000");
  TapOn(world, &pack.image->sceneObject());
  world.StepSeconds(0.6f);
  TapOn(world, "PositiveBtn");  // Buy
  world.StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(profile->CoinBalance(), 1500.0f);
  TapOn(world, "PositiveBtn");  // OK
  world.StepSeconds(0.6f);
  TapOn(world, "Tab2");
  TablesShopUI* tables = world.Find<TablesShopUI>();
  ASSERT_NE(tables, nullptr);
  for (auto& entry : tables->tableUIHandlers)
    if (entry && entry->tableId == "table_royal") TapOn(world, &entry->sceneObject());
  ASSERT_EQ(tables->previewedTableId, "table_royal");
  TapOn(world, &tables->buyOptions->transform().Find("BuyButton")->sceneObject());
  EXPECT_FLOAT_EQ(profile->CoinBalance(), 0.0f);
  EXPECT_TRUE(profile->IsTableOwned("table_royal"));
  TapOn(world, &tables->selectBtn->sceneObject());
  EXPECT_EQ(profile->SelectedTable(), "table_royal");
  TapOn(world, "CloseButton");
  ASSERT_TRUE(ArriveAt(world, "MainMenu"));
  PastTheWelcome(world);

  // The next match is played on the Royal Blue cloth.
  TapOn(world, "BotMatchOption");
  ASSERT_TRUE(ArriveAt(world, "Game_Local"));
  world.Step(2);
  Table* table = world.Find<PoolManager>()->PoolTable();
  ASSERT_TRUE(table && table->tableRenderer && table->tableRenderer->sprite);
  EXPECT_EQ(table->tableRenderer->sprite->name, profile->GetTable("table_royal")->tableSprite);
  EXPECT_NE(table->tableRenderer->sprite->name, profile->GetTable("table_classic")->tableSprite);
}

}  // namespace
