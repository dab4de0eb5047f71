// The shop scene as built: its tabs, and buying and selecting cues and table designs against the
// authored catalogues, with the not-enough-coins pop-up.
#include <gtest/gtest.h>

#include <string>

#include "NavigationTestKit.h"
#include "platform/ads/Advertising.h"
#include "platform/ads/DesktopAdNetwork.h"
#include "ScreensFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "players/Meter.h"
#include "profile/PlayerInfo.h"
#include "screens/CueShopItem.h"
#include "screens/CustomScript.h"
#include "screens/PopupManager.h"
#include "screens/TableShopItem.h"
#include "screens/CuesShopUI.h"
#include "screens/ShopUI.h"
#include "screens/Startup.h"
#include "screens/TablesShopUI.h"

namespace {

using testsupport::World;

class ShopTest : public ::testing::Test {
 protected:
  // The shop over a first-launch profile.
  void SetUp() override {
    // The first load happens before there is a profile. The second opens the shop again once
    // ProvideFirstProfile has succeeded, and the pointers below come from that second scene.
    ASSERT_TRUE(world.LoadScene("Shop"));
    ASSERT_TRUE(Startup::ProvideFirstProfile());
    ASSERT_TRUE(world.LoadScene("Shop"));
    world.Step(2);
    shop = world.Find<ShopUI>();
    cues = world.Find<CuesShopUI>(true);
    tables = world.Find<TablesShopUI>(true);
    profile = PlayerInfo::Instance();
    ASSERT_TRUE(shop && cues && tables && profile);
    // A page builds its list when it is first shown.
    shop->ActivateTab(2);
    // This frame runs while tab 2 is open. Tab 1 is opened last, so the tests begin with both
    // lists built and the cue page in front.
    world.Step();
    shop->ActivateTab(1);
    world.Step();
    ASSERT_EQ(profile->SelectedCue(), "cue_club");
    ASSERT_EQ(profile->SelectedTable(), "table_classic");
  }

  // Looks the entry up by cue id, skipping null references. An unknown id is recorded as a
  // failure, but a reference still has to be returned, so the first entry is used; the list must
  // therefore not be empty.
  CueShopItem& Item(const std::string& cueId) {
    for (auto& ref : cues->cueUIHandlers)
      if (ref && ref->cueId == cueId) return *ref;
    ADD_FAILURE() << "no entry for " << cueId;
    return *cues->cueUIHandlers.front();
  }
  // Null counts as not shown. This reads the object's own flag, not activeInHierarchy, so it can
  // be true for something on a page that is hidden.
  bool Shown(const engine::Ref<engine::SceneObject>& o) const { return o && o->activeSelf(); }
  // Searches from the newest event backwards. rfind with position 0 can only match at the start of
  // the line, so it works as a prefix test.
  std::string LastPopup() const {
    for (auto it = world.events().rbegin(); it != world.events().rend(); ++it)
      if (it->rfind("popup: ", 0) == 0) return *it;
    return "";
  }
  // Counts over the whole event log, so a caller compares the number before and after its action.
  int Popups() const {
    int n = 0;
    for (const std::string& e : world.events()) n += e.rfind("popup: ", 0) == 0 ? 1 : 0;
    return n;
  }

  World world;
  ShopUI* shop = nullptr;
  CuesShopUI* cues = nullptr;
  TablesShopUI* tables = nullptr;
  PlayerInfo* profile = nullptr;
};

TEST_F(ShopTest, EveryCueHasItsEntryInCatalogueOrderWithItsPriceAndBars) {
  // The sizes must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(cues->cueUIHandlers.size(), cues->cuesList.Cues().size());
  for (size_t i = 0; i < cues->cueUIHandlers.size(); ++i)
    EXPECT_EQ(cues->cueUIHandlers[i]->cueId, cues->cuesList.Cues()[i].cueId);
  CueShopItem& phantom = Item("cue_phantom");
  EXPECT_EQ(phantom.priceTxt->text, "25K");
  EXPECT_EQ(phantom.nameTxt->text, "Phantom");
  // Spin 32 of 40 lights 8 of the 10 points.
  int lit = 0;
  for (auto& point : phantom.spinMeter->pointImages)
    lit += point->sprite == phantom.spinMeter->pointSpriteFilled ? 1 : 0;
  EXPECT_EQ(lit, 8);
  // The first-launch cue is owned and selected; the others can be bought.
  EXPECT_FALSE(Shown(Item("cue_club").buyOptions));
  EXPECT_EQ(Item("cue_club").SelectBtnOption(), CueShopItem::SELECTED);
  EXPECT_TRUE(Shown(phantom.buyOptions));
  // A cue that is not owned gives SELECT_DISABLED, while one that is owned but not in use gives
  // SELECT_ENABLED. The button is dead for SELECTED as well, so the option tells the two cases
  // apart.
  EXPECT_EQ(phantom.SelectBtnOption(), CueShopItem::SELECT_DISABLED);
  EXPECT_FALSE(phantom.selectBtn->interactable);
}

// Buying, cues and tables alike: enough coins (an equal balance is enough) pay the price and
// own the item, which stays unselected; too few show the pop-up with the shortfall and store
// nothing; an owned item is not bought again.
TEST_F(ShopTest, BuyingPaysThePriceOrShowsTheShortfall) {
  // The rows share one profile and run in order: the balance is set afresh for each, but ownership
  // carries over. So cue_ember must fail before it succeeds. At 500 it is 700 short, which makes
  // its price 1200, and 1500 then leaves 300.
  const struct {
    bool cue;
    std::string id;
    float balance;
    float after;
    // Ownership after the attempt, not whether a purchase took place: cue_club is true although
    // nothing is paid.
    bool owned;
    std::string shortfall;  // the pop-up's last line, or "" for none
  } cases[] = {
      {true, "cue_oak", 500.0f, 0.0f, true, ""},
      {true, "cue_ember", 500.0f, 500.0f, false, "Coins needed: 700"},
      {true, "cue_ember", 1500.0f, 300.0f, true, ""},
      {true, "cue_phantom", 0.0f, 0.0f, false, "Coins needed: 25K"},
      {true, "cue_club", 100.0f, 100.0f, true, ""},  // owned already: nothing happens
      {false, "table_royal", 1500.0f, 0.0f, true, ""},
      {false, "table_neon", 21999.0f, 21999.0f, false, "Coins needed: 1"},
      {false, "table_midnight", 0.0f, 0.0f, false, "Coins needed: 14K"},
      {false, "table_classic", 50.0f, 50.0f, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id + " at " + std::to_string(c.balance));
    profile->SetCoinBalance(c.balance);
    const int popupsBefore = Popups();
    if (c.cue) {
      cues->BuyCue(c.id);
      EXPECT_EQ(profile->IsCueOwned(c.id), c.owned);
      EXPECT_EQ(profile->SelectedCue(), "cue_club");
      // cue_club is in use, so its option is SELECTED, which neither value expected below covers.
      if (c.id != "cue_club") {
        EXPECT_EQ(Shown(Item(c.id).buyOptions), !c.owned);
        EXPECT_EQ(Shown(Item(c.id).boughtDetails), c.owned);
        EXPECT_EQ(Item(c.id).SelectBtnOption(),
                  c.owned ? CueShopItem::SELECT_ENABLED : CueShopItem::SELECT_DISABLED);
      }
    } else {
      // The table page has one set of buy and bought options, which follows the previewed design,
      // so the design is previewed before it is bought. Each cue has its own entry and needs no
      // such step.
      tables->ShowTable(c.id);
      tables->BuyTable(c.id);
      EXPECT_EQ(profile->IsTableOwned(c.id), c.owned);
      EXPECT_EQ(profile->SelectedTable(), "table_classic");
      EXPECT_EQ(Shown(tables->buyOptions), !c.owned);
      EXPECT_EQ(Shown(tables->boughtOptions), c.owned);
    }
    EXPECT_FLOAT_EQ(profile->CoinBalance(), c.after);
    if (c.shortfall.empty()) {
      EXPECT_EQ(Popups(), popupsBefore);
    } else {
      // This has to hold before LastPopup is read, or the line could belong to an earlier row.
      ASSERT_EQ(Popups(), popupsBefore + 1);
      const std::string line = LastPopup();
      // The event log holds a line break as a backslash and an n, hence the doubled backslashes
      // here.
      EXPECT_EQ(line.rfind("popup: " + shop->insufficientCoinsHeading + " | " +
                               shop->insufficientCoinsMsg + "\\n\\n",
                           0),
                0u)
          << line;
      // Compares the end of the line only. The words before the number are part of it, so a
      // shortfall of 21 could not pass for 1.
      EXPECT_EQ(line.substr(line.size() - c.shortfall.size()), c.shortfall) << line;
      PopupManager::Instance()->HidePopup();
      world.StepSeconds(1.0f);
    }
  }
}

// Selecting: an owned item becomes the one in use; the selected one or one not owned changes
// nothing stored.
TEST_F(ShopTest, SelectingStoresOnlyAnOwnedItem) {
  // Ownership is written straight to the profile, without a purchase, so the page is asked to
  // refresh its entries before they are read.
  profile->AddToOwnedCues("cue_oak");
  cues->UpdateCuesSelectOptions();
  ASSERT_EQ(Item("cue_oak").SelectBtnOption(), CueShopItem::SELECT_ENABLED);
  cues->SelectCue("cue_ember");  // not owned
  EXPECT_EQ(profile->SelectedCue(), "cue_club");
  cues->SelectCue("cue_oak");
  EXPECT_EQ(profile->SelectedCue(), "cue_oak");
  EXPECT_EQ(Item("cue_oak").SelectBtnOption(), CueShopItem::SELECTED);
  EXPECT_FALSE(Item("cue_oak").selectBtn->interactable);
  // The cue that was in use is still owned, so it can be chosen again.
  EXPECT_EQ(Item("cue_club").SelectBtnOption(), CueShopItem::SELECT_ENABLED);
  cues->SelectCue("cue_oak");
  EXPECT_EQ(profile->SelectedCue(), "cue_oak");

  // The preview stays on table_royal for the rest of the test. SelectBtn_OnClick takes no id and
  // stores whichever design is previewed.
  tables->ShowTable("table_royal");
  tables->SelectTable("table_royal");  // not owned
  EXPECT_EQ(profile->SelectedTable(), "table_classic");
  profile->AddToOwnedTables("table_royal");
  tables->UpdateTableOptions();
  EXPECT_TRUE(tables->selectBtn->interactable);
  EXPECT_EQ(tables->selectBtnTxt->text, "SELECT");
  tables->SelectBtn_OnClick();
  EXPECT_EQ(profile->SelectedTable(), "table_royal");
  EXPECT_FALSE(tables->selectBtn->interactable);
  EXPECT_EQ(tables->selectBtnTxt->text, "SELECTED");
}

TEST_F(ShopTest, TheTablePreviewFollowsTheListAndStartsOnTheSelectedDesign) {
  EXPECT_EQ(tables->previewedTableId, "table_classic");
  ASSERT_EQ(tables->tableUIHandlers.size(), tables->tablesList.Tables().size());
  // Clicking the third entry moves the preview, so the list must hold at least three designs.
  tables->tableUIHandlers[2]->Item_OnClick();
  EXPECT_EQ(tables->previewedTableId, tables->tablesList.Tables()[2].tableId);
  EXPECT_EQ(tables->priceTxt->text, "3000");
  for (size_t i = 0; i < tables->tableUIHandlers.size(); ++i) {
    TableShopItem& item = *tables->tableUIHandlers[i];
    // Checking every entry also proves that the classic design, previewed at first, has lost its
    // highlight.
    EXPECT_EQ(item.bgImage->color, i == 2 ? item.bgClrSelected : item.bgClrNormal) << i;
  }
}

// Tabs are numbered from 1; Next and Previous stop at the ends.
TEST_F(ShopTest, TabsStayWithinTheirRange) {
  // Gives the index of the single active tab, -1 for none and -2 for several. With two active the
  // value goes -1, 0, -2, and a third leaves it at -2.
  auto shownTab = [&] {
    int shown = -1;
    for (size_t i = 0; i < shop->tabs.size(); ++i)
      if (shop->tabs[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;
  };
  ASSERT_EQ(shop->tabs.size(), 3u);
  EXPECT_EQ(shownTab(), 0);
  EXPECT_EQ(shop->tabBtnImages[0]->sprite, shop->tabSpriteActive);
  const struct {
    std::function<void()> press;
    // Both indices count from 0, while ActivateTab and Tab_OnClick count from 1: Tab_OnClick(3)
    // ends at index 2, and ActivateTab(4) is out of range and leaves index 2 alone.
    int from;
    int to;
  } cases[] = {
      {[&] { shop->ActivateTab(0); }, 1, 1},        {[&] { shop->ActivateTab(4); }, 2, 2},
      {[&] { shop->ActivateTab(-1); }, 0, 0},       {[&] { shop->NextBtn_OnClick(); }, 0, 1},
      {[&] { shop->NextBtn_OnClick(); }, 1, 2},     {[&] { shop->NextBtn_OnClick(); }, 2, 2},
      {[&] { shop->PreviousBtn_OnClick(); }, 2, 1}, {[&] { shop->PreviousBtn_OnClick(); }, 0, 0},
      {[&] { shop->Tab_OnClick(3); }, 0, 2},        {[&] { shop->OpenCoinsTab(); }, 1, 2},
  };
  for (size_t n = 0; n < std::size(cases); ++n) {
    SCOPED_TRACE(n);
    // Each case sets its own starting tab, so none depends on where the one before ended.
    shop->ActivateTab(cases[n].from + 1);
    cases[n].press();
    EXPECT_EQ(shop->selectedTabIdx, cases[n].to);
    // The stored index and the page really shown are checked separately, since they could drift
    // apart.
    EXPECT_EQ(shownTab(), cases[n].to);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(shop->tabBtnImages[static_cast<size_t>(i)]->sprite,
                i == cases[n].to ? shop->tabSpriteActive : shop->tabSpriteInactive);
  }
}

// "Buy Coins" takes the player to the coin store in the same scene; Cancel only closes.
TEST_F(ShopTest, BuyCoinsInThePopupOpensTheCoinStore) {
  profile->SetCoinBalance(10.0f);
  for (const char* button : {"NegativeBtn", "PositiveBtn"}) {
    SCOPED_TRACE(button);
    // Going back to the cue page each time makes index 0 the proof that Cancel moved nothing.
    shop->ActivateTab(1);
    cues->BuyCue("cue_legend");
    // The pop-up gets 0.6 seconds before its button is tapped, and another second to act on the
    // tap.
    world.StepSeconds(0.6f);
    ASSERT_TRUE(navtest::TapOn(world, button));
    world.StepSeconds(1.0f);
    EXPECT_EQ(shop->selectedTabIdx, std::string(button) == "PositiveBtn" ? 2 : 0);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Shop");
    EXPECT_FLOAT_EQ(profile->CoinBalance(), 10.0f);
  }
}

TEST_F(ShopTest, CloseMakesTheAdvertStepAndGoesBackToTheMainMenu) {
  auto network = std::make_unique<engine::DesktopAdNetwork>("primary");
  // The reference is taken before ownership moves to Advertising. Moving the unique_ptr leaves the
  // object where it is, so the count can be read until Reset.
  const engine::DesktopAdNetwork& adverts = *network;
  engine::Advertising::Install(std::move(network), nullptr);
  ASSERT_TRUE(navtest::TapOn(world, "CloseButton"));
  // Only asking whether an advert is ready is required; none has to be shown.
  EXPECT_GT(adverts.readyQueries(), 0) << "the interstitial step";
  EXPECT_TRUE(navtest::ArriveAt(world, "MainMenu"));
  // The installed network is shared state, so it is cleared before other tests run.
  engine::Advertising::Reset();
}

// Uses a world of its own instead of the fixture, because the path has to begin in the main menu.
TEST(ShopOpening, TheHubsCoinShopOpensTheShopOnItsCoinStore) {
  World world;
  ASSERT_TRUE(world.LoadScene("MainMenu"));
  world.Step();
  world.Find<CustomScript>()->ShopCoins();
  ASSERT_TRUE(
      world.StepUntil([] { return engine::SceneManager::ActiveSceneName() == "Shop"; }, 300));
  // The scene name changes first; two more frames run before the selected tab is read.
  world.Step(2);
  EXPECT_EQ(world.Find<ShopUI>()->selectedTabIdx, 2);
  // The request is used once: the next opening starts on the first tab again.
  world.LoadScene("Shop");
  world.Step(2);
  EXPECT_EQ(world.Find<ShopUI>()->selectedTabIdx, 0);
}

}  // namespace
