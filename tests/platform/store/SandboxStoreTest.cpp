// The desktop sandbox store against a listener that records what it hears: what is paid stays
// in the ledger until confirmed and comes again at every start until then; a non-consumable is
// paid once and comes again at every start; every refusal has its reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/store/SandboxStore.h"

namespace {

using engine::PurchaseFailureReason;
using engine::PurchaseProcessingResult;
using engine::SandboxStore;

// Keeps what the store reports, in order of arrival. The answer field is what ProcessPurchase
// returns, so a test that wants a purchase left unconfirmed must set it before the DeliverWaiting
// call that hands the purchase over.
struct Recorder : engine::PurchaseListener {
  bool initialized = false;
  std::vector<engine::InitializationFailureReason> initFailures;
  std::vector<engine::Purchase> purchases;
  std::vector<std::pair<std::string, PurchaseFailureReason>> failures;
  PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;

  // The flag also needs a platform name in the extensions, so a test that asserts it checks both
  // that the callback came and that the name was filled in.
  void OnInitialized(engine::PurchaseService&, engine::StoreExtensions& e) override {
    initialized = !e.platform.empty();
  }
  void OnInitializeFailed(engine::InitializationFailureReason r) override {
    initFailures.push_back(r);
  }
  PurchaseProcessingResult ProcessPurchase(const engine::Purchase& p) override {
    purchases.push_back(p);
    return answer;
  }
  void OnPurchaseFailed(const engine::StoreProduct& p, PurchaseFailureReason r) override {
    failures.emplace_back(p.id, r);
  }
};

// The last product is known to the store but has no price there, so it can be looked up yet not
// bought. An id absent from this list, such as "nowhere", is refused for the same reason.
const std::vector<engine::ProductDefinition> kProducts = {
    {"coins_1000", engine::ProductType::Consumable},
    {"no_ads", engine::ProductType::NonConsumable},
    {"not_priced", engine::ProductType::Consumable},
};

class SandboxStoreTest : public ::testing::Test {
 protected:
  // mkdtemp writes the final name over the X's in place, hence the mutable string. The folder
  // belongs to one test: stores started one after another in that test share its ledger, while
  // other tests never see it.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "baize-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // A start of the store on the folder's ledger, its first answers delivered.
  std::unique_ptr<SandboxStore> Start(Recorder& listener,
                                      SandboxStore::Answer answer = SandboxStore::Answer::Approve) {
    // The answers to Initialize wait until DeliverWaiting, so calling it here means the listener
    // already holds the start result and any purchases brought back from the ledger when a test
    // gets the store.
    auto store = std::make_unique<SandboxStore>(dir, answer);
    store->Initialize(kProducts, &listener);
    store->DeliverWaiting();
    return store;
  }
  // Counts the ledger entries not yet completed, which are the ones a later start has to deliver
  // again.
  int Pending(SandboxStore& store) {
    int n = 0;
    for (const auto& t : store.ledger().Transactions()) n += t.completed ? 0 : 1;
    return n;
  }

  std::string dir;
};

// Follows one purchase through several runs of the store: paid but unconfirmed, brought back
// twice, confirmed, then gone. The ledger in the folder is the only thing that carries it from one
// store to the next.
TEST_F(SandboxStoreTest, APaidPurchaseIsDeliveredOnceConfirmedAndAgainUntilThen) {
  Recorder first;
  auto store = Start(first);
  ASSERT_TRUE(first.initialized);
  EXPECT_TRUE(store->WithId("coins_1000")->availableToPurchase);
  EXPECT_EQ(store->WithId("coins_1000")->price, "$0.99");
  EXPECT_FALSE(store->WithId("not_priced")->availableToPurchase);

  first.answer = PurchaseProcessingResult::Pending;  // the game has not confirmed it
  store->InitiatePurchase("coins_1000");
  EXPECT_TRUE(first.purchases.empty()) << "answers wait for the main thread's next frame";
  store->DeliverWaiting();
  ASSERT_EQ(first.purchases.size(), 1u);
  const engine::Purchase paid = first.purchases[0];
  EXPECT_EQ(paid.productId, "coins_1000");
  EXPECT_FALSE(paid.transactionId.empty());
  EXPECT_EQ(Pending(*store), 1);
  // Ends the first run with the purchase still unconfirmed, so the next store can know of it only
  // from the ledger.
  store.reset();

  // Every start brings it again, under the same id, until it is confirmed.
  for (int start = 0; start < 2; ++start) {
    Recorder again;
    again.answer = PurchaseProcessingResult::Pending;
    store = Start(again);
    ASSERT_EQ(again.purchases.size(), 1u);
    EXPECT_EQ(again.purchases[0].transactionId, paid.transactionId);
  }
  // The purchase recorded in the first run is still good for confirming through a store started
  // later, because its transaction id has stayed the same.
  store->ConfirmPendingPurchase(paid);
  EXPECT_EQ(Pending(*store), 0);
  Recorder after;
  store = Start(after);
  EXPECT_TRUE(after.purchases.empty());

  // Answered Complete at once: completed in the ledger, new ids each time.
  store->InitiatePurchase("coins_1000");
  // Both requests are made before anything is delivered, and both are paid: a consumable may be
  // bought again without waiting for the earlier answer when no confirmation is open.
  store->InitiatePurchase("coins_1000");
  store->DeliverWaiting();
  ASSERT_EQ(after.purchases.size(), 2u);
  EXPECT_NE(after.purchases[0].transactionId, after.purchases[1].transactionId);
  EXPECT_EQ(Pending(*store), 0);
  // Completed entries stay in the ledger: the one confirmed above plus the two just bought make
  // three.
  EXPECT_EQ(store->ledger().Transactions().size(), 3u);
}

// The listener answers Complete here, so the purchase is not pending, and still the next start
// delivers it under its first transaction id. A second request in the same run is refused as a
// duplicate instead of being paid again.
TEST_F(SandboxStoreTest, ANonConsumableIsPaidOnceAndRestoredAtEveryStart) {
  Recorder first;
  auto store = Start(first);
  store->InitiatePurchase("no_ads");
  store->DeliverWaiting();
  ASSERT_EQ(first.purchases.size(), 1u);
  store->InitiatePurchase("no_ads");
  store->DeliverWaiting();
  EXPECT_EQ(first.purchases.size(), 1u);
  ASSERT_EQ(first.failures.size(), 1u);
  EXPECT_EQ(first.failures[0].second, PurchaseFailureReason::DuplicateTransaction);
  store.reset();

  Recorder restored;
  store = Start(restored);
  ASSERT_EQ(restored.purchases.size(), 1u);
  EXPECT_EQ(restored.purchases[0].transactionId, first.purchases[0].transactionId);
}

TEST_F(SandboxStoreTest, EveryRefusalHasItsReasonAndPaysNothing) {
  const struct {
    SandboxStore::Answer answer;
    std::string product;
    int confirmation;  // -1: none shown; 0: Cancel; 1: no confirmation installed
    PurchaseFailureReason reason;
  } cases[] = {
      {SandboxStore::Answer::Decline, "coins_1000", -1, PurchaseFailureReason::PaymentDeclined},
      {SandboxStore::Answer::Fail, "coins_1000", -1, PurchaseFailureReason::PurchasingUnavailable},
      {SandboxStore::Answer::Approve, "not_priced", -1, PurchaseFailureReason::ProductUnavailable},
      {SandboxStore::Answer::Approve, "nowhere", -1, PurchaseFailureReason::ProductUnavailable},
      {SandboxStore::Answer::Ask, "coins_1000", 0, PurchaseFailureReason::UserCancelled},
      {SandboxStore::Answer::Ask, "coins_1000", 1, PurchaseFailureReason::PurchasingUnavailable},
  };
  // The cases share one folder, so the check for an empty ledger also covers the cases before it:
  // a refusal that wrote an entry would make every later case fail too.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.product + " " + std::to_string(static_cast<int>(c.answer)));
    Recorder listener;
    auto store = Start(listener, c.answer);
    // Stays empty unless a confirmation is installed and asked, and an empty std::function tests
    // false, so the other cases skip the Cancel step below.
    SandboxStore::Decision decide;
    // The decision is moved out of the callback and answered after InitiatePurchase has returned,
    // as a real pop-up would do. With Ask and no confirmation installed there is nobody to ask,
    // and the request fails as unavailable.
    if (c.confirmation == 0)
      store->SetConfirmation(
          [&](const engine::StoreProduct&, SandboxStore::Decision d) { decide = std::move(d); });
    store->InitiatePurchase(c.product);
    if (decide) decide(false);
    store->DeliverWaiting();
    EXPECT_TRUE(listener.purchases.empty());
    ASSERT_EQ(listener.failures.size(), 1u);
    EXPECT_EQ(listener.failures[0].first, c.product);
    EXPECT_EQ(listener.failures[0].second, c.reason);
    EXPECT_TRUE(store->ledger().Transactions().empty());
  }
}

// Buy in the confirmation pays; a second request while it is open is refused; a decision that
// comes after the store is gone does nothing.
TEST_F(SandboxStoreTest, TheConfirmationDecidesOnceAndOnlyWhileTheStoreLives) {
  Recorder listener;
  auto store = Start(listener, SandboxStore::Answer::Ask);
  // Keeps each decision beyond its callback, so the test can answer one twice and answer another
  // after the store has been destroyed.
  std::vector<SandboxStore::Decision> asked;
  store->SetConfirmation(
      [&](const engine::StoreProduct& p, SandboxStore::Decision d) {
        EXPECT_EQ(p.price, "$0.99");
        asked.push_back(std::move(d));
      });
  store->InitiatePurchase("coins_1000");
  store->InitiatePurchase("coins_1000");
  // The second request opened no confirmation of its own; its refusal arrives with the next
  // delivery as ExistingPurchasePending.
  ASSERT_EQ(asked.size(), 1u);
  asked[0](true);
  asked[0](true);  // a second press of the same pop-up
  store->DeliverWaiting();
  EXPECT_EQ(listener.purchases.size(), 1u);
  ASSERT_EQ(listener.failures.size(), 1u);
  EXPECT_EQ(listener.failures[0].second, PurchaseFailureReason::ExistingPurchasePending);

  // The first confirmation has been answered, so a new request may open another one. It is left
  // open while the store goes away.
  store->InitiatePurchase("coins_1000");
  ASSERT_EQ(asked.size(), 2u);
  store.reset();
  asked[1](true);  // the store is gone: nothing happens, nothing crashes
  Recorder after;
  store = Start(after);
  EXPECT_TRUE(after.purchases.empty());
  // The one entry is the purchase approved before. It was answered Complete, which is why the new
  // store has nothing to deliver, and the late decision added no second entry.
  EXPECT_EQ(store->ledger().Transactions().size(), 1u);
}

TEST_F(SandboxStoreTest, ADamagedLedgerIsSetAsideAndAFreshOneServes) {
  {
    // The inner block closes the stream, and so flushes the junk to disk, before the store opens
    // the file under the ledger's own name.
    std::ofstream junk(std::filesystem::path(dir) / engine::SandboxLedger::FileName);
    junk << std::string(8192, 'x');
  }
  Recorder listener;
  auto store = Start(listener);
  EXPECT_TRUE(listener.initialized);
  store->InitiatePurchase("coins_1000");
  store->DeliverWaiting();
  EXPECT_EQ(listener.purchases.size(), 1u);
  int aside = 0;
  // The unreadable file must be kept under a new name, not deleted, so exactly one entry with the
  // marker in its name has to be left beside the fresh ledger.
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    aside += entry.path().filename().string().find(".damaged-") != std::string::npos ? 1 : 0;
  EXPECT_EQ(aside, 1);
}

TEST_F(SandboxStoreTest, AStoreWithoutAFolderOrProductsFailsToStart) {
  Recorder noFolder;
  SandboxStore nowhere("", SandboxStore::Answer::Approve);
  nowhere.Initialize(kProducts, &noFolder);
  nowhere.DeliverWaiting();
  EXPECT_FALSE(noFolder.initialized);
  EXPECT_EQ(noFolder.initFailures,
            std::vector{engine::InitializationFailureReason::PurchasingUnavailable});

  Recorder noProducts;
  // The folder is usable this time, so the empty product list alone causes the failure, and it is
  // reported with its own reason.
  SandboxStore empty(dir, SandboxStore::Answer::Approve);
  empty.Initialize({}, &noProducts);
  empty.DeliverWaiting();
  EXPECT_EQ(noProducts.initFailures,
            std::vector{engine::InitializationFailureReason::NoProductsAvailable});
}

}  // namespace
