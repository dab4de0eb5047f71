// The coin store page and the purchase bridge over the desktop sandbox store: what a completed
// purchase gives and says, that each paid purchase is credited exactly once whoever asked for
// it, and what happens without a started store.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "NavigationTestKit.h"
#include "platform/ads/Advertising.h"
#include "platform/ads/DesktopAdNetwork.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/store/SandboxStore.h"
#include "platform/ui/Text.h"
#include "profile/IAPManager.h"
#include "profile/PlayerInfo.h"
#include "profile/Prefs.h"
#include "profile/PurchaseRecord.h"
#include "screens/CoinsShopUI.h"
#include "screens/IAPItemUI.h"
#include "screens/ShopUI.h"
#include "screens/VideoCoins.h"

namespace {

using testsupport::World;

// Requires the current purchase service to be a SandboxStore, since the result of the cast is
// dereferenced at once. The test that installs no store does not call it.
engine::SandboxStore& Sandbox() {
  return *dynamic_cast<engine::SandboxStore*>(engine::PurchaseService::Current());
}

class CoinStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.LoadScene("Shop"));
    // Purchases are approved unless a test sets another answer.
    Sandbox().SetAnswer(engine::SandboxStore::Answer::Approve);
    world.Step(2);
    shop = world.Find<ShopUI>();
    shop->OpenCoinsTab();
    world.Step(2);
    coins = world.Find<CoinsShopUI>();
    profile = PlayerInfo::Instance();
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use these
    // pointers without checking them.
    ASSERT_TRUE(shop && coins && profile && IAPManager::IsInitialized());
  }

  // Searches from the newest event back and returns the text after the 7 characters of "popup: ",
  // or an empty string when no pop-up was shown.
  std::string LastPopup() const {
    for (auto it = world.events().rbegin(); it != world.events().rend(); ++it)
      if (it->rfind("popup: ", 0) == 0) return it->substr(7);
    return "";
  }
  IAPItemUI& Item(const std::string& id) {
    for (auto& item : coins->productUIHandlers)
      if (item->productId == id) return *item;
    // A reference has to be returned even for an unknown id, so the test is marked as failed and
    // gets the first item.
    ADD_FAILURE() << id;
    return *coins->productUIHandlers.front();
  }
  // A press of the product's button, and the frame the store answers in.
  void Buy(const std::string& id) {
    Item(id).BuyBtn_OnClick();
    world.Step(2);
  }
  // Matches a whole line, with the level put in front, and not just a part of it.
  bool LogHas(const std::string& line) const {
    for (const std::string& l : engine::Log::Recent())
      if (l == "info: " + line) return true;
    return false;
  }

  World world;
  ShopUI* shop = nullptr;
  CoinsShopUI* coins = nullptr;
  PlayerInfo* profile = nullptr;
};

TEST_F(CoinStoreTest, ThePageHasEveryProductWithTheStoresPriceAndNoVideoButton) {
  // Compared with the product list itself, so adding a product does not require a change here.
  ASSERT_EQ(coins->productUIHandlers.size(), coins->iapList.Products().size());
  EXPECT_EQ(Item("coins_1000").priceTxt->text, "$0.99");
  EXPECT_EQ(Item("no_ads").priceTxt->text, "$2.99");
  EXPECT_EQ(world.Find<VideoCoins>(true), nullptr);
}

TEST_F(CoinStoreTest, APackAddsItsCoinsAndSaysSo) {
  profile->SetCoinBalance(250.0f);
  engine::Log::ClearRecent();
  Buy("coins_1000");
  EXPECT_FLOAT_EQ(profile->CoinBalance(), 1250.0f);
  EXPECT_EQ(LastPopup(),
            "+ 1,000 Coins! | You have successfully purchased 1,000 coins.\\n\\nNew balance: 1250");
  EXPECT_EQ(engine::Find("Balance")->GetComponentInChildren<engine::Text>()->text, "1250");
  EXPECT_TRUE(LogHas("Purchasing product asychronously: 'coins_1000'"));
  EXPECT_TRUE(LogHas("ProcessPurchase: PASS. Product: 'coins_1000'"));
  for (const auto& t : Sandbox().ledger().Transactions()) EXPECT_TRUE(t.completed);

  // The texts for other amounts: the amount written out with its thousands grouped, the
  // balance abbreviated.
  InAppProduct pack;
  pack.coinsToAdd = 2.5f;
  EXPECT_EQ(CoinsShopUI::PurchasedTexts(pack, 75000.0f).first, "+ 2.5 Coins!");
  EXPECT_EQ(CoinsShopUI::PurchasedTexts(pack, 75000.0f).second,
            "You have successfully purchased 2.5 coins.\n\nNew balance: 75K");
  pack.coinsToAdd = 75000.0f;
  EXPECT_EQ(CoinsShopUI::PurchasedTexts(pack, 1250.0f).first, "+ 75,000 Coins!");
}

// Past 2^24 the stored balance would round coins away: a pack that would take it there is not
// sold (the store is not even asked), and the player is told why; one that just fits is.
TEST_F(CoinStoreTest, APackThatWouldPassTheBalanceCapIsNotSoldAndThePlayerIsToldWhy) {
  const float cap = Prefs::k_maxCoinBalance;
  EXPECT_FLOAT_EQ(cap, 16777216.0f);
  profile->SetCoinBalance(cap - 999.0f);
  const std::size_t paid = Sandbox().ledger().Transactions().size();
  Buy("coins_1000");
  EXPECT_FLOAT_EQ(profile->CoinBalance(), cap - 999.0f);
  EXPECT_EQ(Sandbox().ledger().Transactions().size(), paid) << "the store was asked";
  EXPECT_EQ(LastPopup(),
            "Balance Full | Your balance can hold 16,777,216 coins at most: there is "
            "no room for 1,000 more.\\n\\nNothing was charged.");
  profile->SetCoinBalance(cap - 1000.0f);
  Buy("coins_1000");
  EXPECT_EQ(profile->CoinBalance(), cap);
  EXPECT_EQ(Sandbox().ledger().Transactions().size(), paid + 1);
}

// The pop-up of a purchase dims the whole store beneath it, price plates included: the dimming
// covers the window and comes after every piece of the store, and only the pop-up's own card
// is drawn over it.
TEST_F(CoinStoreTest, ThePopupsDimmingCoversEveryPanelBeneathIt) {
  Buy("coins_1000");
  world.StepSeconds(0.6f);
  engine::Draw2D::RunLayers();
  const std::vector<engine::Draw2D::Command>& frame = engine::Draw2D::LastFrame();
  const auto coversTheWindow = [](const engine::Rect& r) {
    return r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= float(engine::Screen::width) - 0.5f &&
           r.y + r.height >= float(engine::Screen::height) - 0.5f;
  };
  std::size_t dim = frame.size();
  for (std::size_t i = 0; i < frame.size(); ++i)
    if (frame[i].kind != engine::Draw2D::Command::Kind::Text && coversTheWindow(frame[i].rect) &&
        frame[i].color.a > 0.0f && frame[i].color.a < 1.0f)
      dim = i;
  ASSERT_LT(dim, frame.size()) << "no dimming";
  std::size_t lastPrice = 0;
  for (std::size_t i = 0; i < frame.size(); ++i)
    if (frame[i].text == "$0.99" || frame[i].text == "$2.99") lastPrice = i;
  EXPECT_LT(lastPrice, dim) << "a price drawn over the dimming";
  engine::SceneObject* card = engine::Find("Popup");
  ASSERT_NE(card, nullptr);
  const engine::Rect panel = card->transform()
                                 .Find("Panel")
                                 ->sceneObject()
                                 .GetComponent<engine::RectTransform>()
                                 ->screenRect();
  for (std::size_t i = dim + 1; i < frame.size(); ++i) {
    const engine::Rect& r = frame[i].rect;
    EXPECT_TRUE(r.x >= panel.x - 40 && r.y >= panel.y - 40 &&
                r.x + r.width <= panel.x + panel.width + 40 &&
                r.y + r.height <= panel.y + panel.height + 40)
        << "drawn over the dimming outside the pop-up: " << frame[i].text;
  }
}

TEST_F(CoinStoreTest, NoAdsSetsTheFlagAndLeavesTheBalance) {
  profile->SetCoinBalance(250.0f);
  Buy("no_ads");
  EXPECT_FLOAT_EQ(profile->CoinBalance(), 250.0f);
  EXPECT_TRUE(profile->IsNoAdsPurchased());
  EXPECT_EQ(LastPopup(), "Ads Removed! | You have successfully removed ads from the game.");
}

// Whoever asked (this page, nobody: a payment delivered at start), a transaction is credited
// once; the same id again is completed with nothing more.
TEST_F(CoinStoreTest, EachTransactionIsCreditedExactlyOnce) {
  profile->SetCoinBalance(0.0f);
  IAPManager::ProductPurchased = nullptr;  // no buy request of this launch
  const engine::Purchase delivered{"coins_5000", "tx-from-an-earlier-launch"};
  EXPECT_EQ(IAPManager::ProcessPurchase(delivered), engine::PurchaseProcessingResult::Complete);
  EXPECT_FLOAT_EQ(profile->CoinBalance(), 5000.0f);
  EXPECT_TRUE(PurchaseRecord::IsCredited(delivered.transactionId));
  // The same transaction id again is answered with Complete, yet the balance stays at 5000 and
  // does not become 10000.
  EXPECT_EQ(IAPManager::ProcessPurchase(delivered), engine::PurchaseProcessingResult::Complete);
  EXPECT_FLOAT_EQ(profile->CoinBalance(), 5000.0f);

  engine::Log::ClearRecent();
  const engine::Purchase unknown{"coins_999999", "tx-unknown"};
  // An unrecognised product is completed as well, with a log line and no coins.
  EXPECT_EQ(IAPManager::ProcessPurchase(unknown), engine::PurchaseProcessingResult::Complete);
  EXPECT_TRUE(LogHas("ProcessPurchase: FAIL. Unrecognized product: 'coins_999999'"));
  EXPECT_FLOAT_EQ(profile->CoinBalance(), 5000.0f);

  // An id that is not a store's is not credited and stays with the store.
  const engine::Purchase odd{"coins_1000", std::string(500, 'x')};
  EXPECT_EQ(IAPManager::ProcessPurchase(odd), engine::PurchaseProcessingResult::Pending);
  EXPECT_FLOAT_EQ(profile->CoinBalance(), 5000.0f);
}

// A declined or failed purchase changes nothing and tells the player; one the player calls off
// in the store's own confirmation says nothing more.
TEST_F(CoinStoreTest, ARefusedPurchaseChangesNothingAndSaysSo) {
  profile->SetCoinBalance(100.0f);
  struct Case {
    engine::SandboxStore::Answer answer;
    const char* popup;
  };
  const Case cases[] = {
      {engine::SandboxStore::Answer::Decline, "Payment declined | The purchase was not completed."},
      {engine::SandboxStore::Answer::Fail, "Purchase failed | The purchase was not completed."},
  };
  for (const Case& c : cases) {
    Sandbox().SetAnswer(c.answer);
    engine::Log::ClearRecent();
    const int shown = navtest::CountEvents(world, std::string("popup: ") + c.popup);
    Buy("coins_1000");
    EXPECT_FLOAT_EQ(profile->CoinBalance(), 100.0f);
    EXPECT_EQ(navtest::CountEvents(world, std::string("popup: ") + c.popup), shown + 1) << c.popup;
    bool logged = false;
    for (const std::string& l : engine::Log::Recent())
      logged = logged || l.rfind(
                             "info: OnPurchaseFailed: FAIL. Product: 'coins_1000', "
                             "PurchaseFailureReason: ",
                             0) == 0;
    EXPECT_TRUE(logged);
  }
  const std::size_t events = world.events().size();
  CoinsShopUI::OnPurchaseFailed(engine::PurchaseFailureReason::UserCancelled);
  world.Step(2);
  EXPECT_EQ(world.events().size(), events) << "called off by the player";
}

TEST(CoinStoreWithoutAStore, ABuyPressMakesTheAdvertStepLogsNotInitializedAndSaysItFailed) {
  World world;
  engine::PurchaseService::Install(nullptr);
  auto network = std::make_unique<engine::DesktopAdNetwork>("primary");
  const engine::DesktopAdNetwork& adverts = *network;
  engine::Advertising::Install(std::move(network), nullptr);
  ASSERT_TRUE(world.LoadScene("Shop"));
  world.Step(2);
  world.Find<ShopUI>()->OpenCoinsTab();
  world.Step(2);
  CoinsShopUI* coins = world.Find<CoinsShopUI>();
  ASSERT_FALSE(IAPManager::IsInitialized());
  PlayerInfo::Instance()->SetCoinBalance(40.0f);
  engine::Log::ClearRecent();
  const int asked = adverts.readyQueries();
  coins->productUIHandlers.front()->BuyBtn_OnClick();
  world.Step(3);
  EXPECT_GT(adverts.readyQueries(), asked) << "the interstitial step";
  std::vector<std::string> lines;
  for (const std::string& l : engine::Log::Recent())
    if (l.rfind("info: ", 0) == 0) lines.push_back(l);
  EXPECT_EQ(lines, std::vector<std::string>{"info: BuyProductID FAIL. Not initialized."});
  EXPECT_FLOAT_EQ(PlayerInfo::Instance()->CoinBalance(), 40.0f);
  EXPECT_EQ(navtest::CountEvents(world, "popup: Purchase failed | The purchase was not completed."),
            1);
  engine::Advertising::Reset();
}

// Remove-ads is bought once: the store refuses a second payment, and a fresh profile on the same
// store account (the game reinstalled) gets it back at its first start, with no pop-up.
TEST(CoinStoreRestore, NoAdsIsPaidOnceAndComesBackOnAFreshProfile) {
  std::string pattern = (std::filesystem::temp_directory_path() / "baize-restore-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  World::Options options;
  // Both worlds below use this directory, which is what makes the second a later start on the same
  // store account.
  options.dataDir = pattern;
  // The returned item belongs to the page, so it is good only while its World lives; each block
  // therefore asks again.
  const auto openCoinStore = [](World& world) {
    EXPECT_TRUE(world.LoadScene("Shop"));
    Sandbox().SetAnswer(engine::SandboxStore::Answer::Approve);
    world.Step(2);
    world.Find<ShopUI>()->OpenCoinsTab();
    world.Step(2);
    for (auto& item : world.Find<CoinsShopUI>()->productUIHandlers)
      if (item->productId == "no_ads") return item.get();
    ADD_FAILURE() << "no remove-ads product on the page";
    // The cast gives this return the same type as the one above, which the lambda's deduced return
    // type requires.
    return static_cast<IAPItemUI*>(nullptr);
  };
  {
    // The block ends this World before the preference files are removed and the next one starts.
    World world(options);
    IAPItemUI* noAds = openCoinStore(world);
    ASSERT_NE(noAds, nullptr);
    noAds->BuyBtn_OnClick();
    world.Step(2);
    ASSERT_TRUE(PlayerInfo::Instance()->IsNoAdsPurchased());
  }
  // Removes only files whose names begin with the preference file's name. The profile is lost as
  // in a reinstall, while the store's ledger stays.
  for (const auto& entry : std::filesystem::directory_iterator(pattern))
    if (entry.path().filename().string().rfind(engine::PreferenceStore::FileName, 0) == 0)
      std::filesystem::remove(entry.path());
  {
    World world(options);
    IAPItemUI* noAds = openCoinStore(world);
    ASSERT_NE(noAds, nullptr);
    EXPECT_TRUE(PlayerInfo::Instance()->IsNoAdsPurchased()) << "restored at start";
    for (const std::string& e : world.events()) EXPECT_NE(e.rfind("popup: ", 0), 0u) << e;
    engine::Log::ClearRecent();
    noAds->BuyBtn_OnClick();
    world.Step(2);
    bool refused = false;
    for (const std::string& l : engine::Log::Recent())
      refused = refused || l == "info: OnPurchaseFailed: FAIL. Product: 'no_ads', "
                                "PurchaseFailureReason: DuplicateTransaction";
    EXPECT_TRUE(refused);
    // The one transaction is the first purchase; the refused attempt adds none to the ledger.
    EXPECT_EQ(Sandbox().ledger().Transactions().size(), 1u);
  }
  std::filesystem::remove_all(pattern);
}

// A payment the game was killed on before crediting waits in the store's ledger; the next start
// credits it on whatever screen the game opens, silently, completes it, and a later start gives
// nothing more.
TEST(CoinStoreAtStart, APaymentLeftPendingIsCreditedAtTheNextStartOnAnyScreen) {
  std::string pattern = (std::filesystem::temp_directory_path() / "baize-pending-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  std::string paid;
  {
    // The payment is written straight into the ledger with no game running, so it is paid for but
    // not credited. The block closes the ledger before a World opens the same directory.
    engine::SandboxLedger ledger;
    ASSERT_TRUE(ledger.Open(pattern));
    paid = ledger.RecordPayment("coins_5000");
    ASSERT_FALSE(paid.empty());
  }
  World::Options options;
  options.dataDir = pattern;
  // The first start credits the 5000 coins. The second finds the same directory and must still
  // show 5000, not 10000.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    World world(options);
    // This is not the shop, so the credit cannot depend on the coin page being open.
    ASSERT_TRUE(world.LoadScene("EditProfile"));
    world.Step(3);
    EXPECT_FLOAT_EQ(PlayerInfo::Instance()->CoinBalance(), 5000.0f);
    // Two records must agree: the game's own note that the payment was credited, and the completed
    // mark in the store's ledger.
    EXPECT_TRUE(PurchaseRecord::IsCredited(paid));
    const auto books = Sandbox().ledger().Transactions();
    ASSERT_EQ(books.size(), 1u);
    EXPECT_TRUE(books[0].completed);
    for (const std::string& e : world.events()) EXPECT_NE(e.rfind("popup: ", 0), 0u) << e;
  }
  std::filesystem::remove_all(pattern);
}

// A payment delivered when the balance has no room for its coins (bought elsewhere, delivered
// again at start) is neither credited nor completed: it stays in the store's ledger and is
// credited whole at the first start after the balance has room.
TEST(CoinStoreAtStart, APaymentWithNoRoomStaysInTheLedgerUntilTheBalanceHasRoom) {
  std::string pattern = (std::filesystem::temp_directory_path() / "baize-full-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  World::Options options;
  options.dataDir = pattern;
  const float nearlyFull = Prefs::k_maxCoinBalance - 100.0f;
  {
    World world(options);
    ASSERT_TRUE(world.LoadScene("EditProfile"));
    world.Step(3);
    PlayerInfo::Instance()->SetCoinBalance(nearlyFull);
  }
  std::string paid;
  {
    engine::SandboxLedger ledger;
    ASSERT_TRUE(ledger.Open(pattern));
    paid = ledger.RecordPayment("coins_5000");
    ASSERT_FALSE(paid.empty());
  }
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    World world(options);
    ASSERT_TRUE(world.LoadScene("EditProfile"));
    world.Step(3);
    EXPECT_FLOAT_EQ(PlayerInfo::Instance()->CoinBalance(), nearlyFull);
    EXPECT_FALSE(PurchaseRecord::IsCredited(paid));
    const auto books = Sandbox().ledger().Transactions();
    ASSERT_EQ(books.size(), 1u);
    EXPECT_FALSE(books[0].completed);
  }
  {
    World world(options);
    ASSERT_TRUE(world.LoadScene("EditProfile"));
    world.Step(3);
    PlayerInfo::Instance()->SetCoinBalance(100.0f);  // spent meanwhile
  }
  World world(options);
  ASSERT_TRUE(world.LoadScene("EditProfile"));
  world.Step(3);
  EXPECT_FLOAT_EQ(PlayerInfo::Instance()->CoinBalance(), 5100.0f);
  EXPECT_TRUE(PurchaseRecord::IsCredited(paid));
  EXPECT_TRUE(Sandbox().ledger().Transactions().at(0).completed);
  std::filesystem::remove_all(pattern);
}

}  // namespace
