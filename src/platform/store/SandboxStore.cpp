/*
 * Acts as a store on the desktop: it decides each purchase, writes payments to the ledger and
 * tells the listener through queued events. Initialize has to come first, since it sets the
 * listener, opens the ledger and fills the product list. An approved purchase goes from
 * InitiatePurchase to Pay, which records it, then through the queue to ProcessPurchase, whose
 * answer may complete it in the ledger. Listener callbacks wait in the queue until DeliverWaiting
 * runs, so they do not run inside the call that caused them.
 */
#include "platform/store/SandboxStore.h"

#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/FieldReader.h"

namespace engine {

bool SandboxStore::ParseAnswer(std::string_view text, Answer& out) {
  const struct {
    std::string_view name;
    Answer answer;
  } answers[] = {{"ask", Answer::Ask},
                 {"approve", Answer::Approve},
                 {"decline", Answer::Decline},
                 {"fail", Answer::Fail}};
  for (const auto& a : answers) {
    if (a.name != text) continue;
    out = a.answer;
    return true;
  }
  return false;
}

SandboxStore::SandboxStore(std::string dataDirectory, Answer answer)
    : directory_(std::move(dataDirectory)), answer_(answer) {
  // Without a current engine no hook is added, and the queue moves only when someone calls
  // DeliverWaiting directly.
  engine_ = Engine::Current();
  if (engine_) hook_ = engine_->AddHook(Hook::Input, [this] { DeliverWaiting(); });
}

// The flag is cleared first, so a confirmation answered after this point does not reach the
// destroyed store.
SandboxStore::~SandboxStore() {
  *alive_ = false;
  // An engine that has gone took its hooks with it.
  if (engine_ && Engine::Current() == engine_ && hook_ != 0) engine_->RemoveHook(hook_);
  // Another service may have been installed since; only this store's own registration is removed.
  if (Current() == this) Install(nullptr);
}

void SandboxStore::Deliver(std::function<void()> event) { waiting_.push_back(std::move(event)); }

// An answer may start another purchase; that one waits for the next frame.
void SandboxStore::DeliverWaiting() {
  // The swap empties the queue before any event runs, so an event can add to `waiting_` without
  // invalidating this loop.
  std::vector<std::function<void()>> now;
  now.swap(waiting_);
  for (auto& event : now) event();
}

namespace {

struct Price {
  std::string title;
  std::string price;
};
using PriceList = std::map<std::string, Price>;

PriceList ReadPrices(FieldReader& file) {
  PriceList prices;
  file.Objects("products", "productId", [&](FieldReader& entry) {
    const std::string id = entry.String("productId");
    Price price{entry.String("title"), entry.String("price")};
    // emplace keeps the first entry for an id; a second one is reported and its price is not used.
    if (!prices.emplace(id, std::move(price)).second) entry.Problem("productId", "comes twice");
  });
  return prices;
}

}  // namespace

void SandboxStore::LoadPrices(std::vector<ProductDefinition> definitions) {
  // If the price list yields nothing, an empty one stands in: each product is then titled by its
  // id, has no price and cannot be bought, but initialisation still goes on.
  const PriceList prices =
      ReadDataFile<PriceList>(kPriceListFile, &ReadPrices).value_or(PriceList{});
  for (ProductDefinition& definition : definitions) {
    const auto entry = prices.find(definition.id);
    StoreProduct product;
    product.id = definition.id;
    product.type = definition.type;
    product.title = entry != prices.end() ? entry->second.title : definition.id;
    product.price = entry != prices.end() ? entry->second.price : "";
    // Only a product with a price can be bought, as in a store that has not approved it yet.
    product.availableToPurchase = !product.price.empty();
    ledger_.RecordProduct(product);
    products_.push_back(std::move(product));
  }
}

// A null listener leaves the store stopped with an empty product list, and InitiatePurchase then
// only logs a warning.
void SandboxStore::Initialize(std::vector<ProductDefinition> definitions,
                              PurchaseListener* listener) {
  listener_ = listener;
  products_.clear();
  if (!listener_) return;
  if (!ledger_.Open(directory_)) {
    Deliver([this] {
      listener_->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
    });
    return;
  }
  if (definitions.empty()) {
    Deliver([this] {
      listener_->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
    });
    return;
  }
  LoadPrices(std::move(definitions));
  // Queued before the purchases below, and events run in order, so the listener hears
  // OnInitialized before these deliveries.
  Deliver([this] {
    StoreExtensions extensions{Platform};
    listener_->OnInitialized(*this, extensions);
  });
  // What was paid and not confirmed comes again; so does every non-consumable ever bought.
  for (const SandboxLedger::Transaction& t : ledger_.Transactions()) {
    // A pending payment is delivered even if its product is no longer defined, as `product`
    // matters only for restoring. A completed consumable is skipped; a completed non-consumable
    // comes again under its old transaction id.
    const StoreProduct* product = WithId(t.productId);
    const bool restore = product && product->type == ProductType::NonConsumable;
    if (!t.completed || restore) DeliverPurchase({t.productId, t.id});
  }
}

void SandboxStore::DeliverPurchase(const Purchase& purchase) {
  // The purchase is captured by value because the caller's object may be gone when the event runs.
  // A Pending answer leaves the ledger row as it is.
  Deliver([this, purchase] {
    if (listener_->ProcessPurchase(purchase) == PurchaseProcessingResult::Complete)
      ledger_.Complete(purchase.transactionId);
  });
}

void SandboxStore::Fail(const StoreProduct& product, PurchaseFailureReason reason) {
  // Copies the product, since a new Initialize may rebuild `products_` before the event runs.
  Deliver([this, product, reason] { listener_->OnPurchaseFailed(product, reason); });
}

void SandboxStore::InitiatePurchase(const std::string& productId) {
  if (!listener_ || !ledger_.IsOpen()) {
    Log::Warn("the sandbox store was asked for " + productId + " before it started");
    return;
  }
  const StoreProduct* product = WithId(productId);
  if (!product || !product->availableToPurchase) {
    // An id that is not on the list still gets an answer, through a product with only its id
    // filled in.
    Fail(product ? *product : StoreProduct{productId}, PurchaseFailureReason::ProductUnavailable);
    return;
  }
  // Only the Ask path sets this flag, so one open question blocks further purchases of any
  // product.
  if (deciding_) {
    Fail(*product, PurchaseFailureReason::ExistingPurchasePending);
    return;
  }
  // Pending rows count as well as completed ones, so a non-consumable that is paid but not yet
  // confirmed cannot be paid twice. Consumables skip this check.
  if (product->type == ProductType::NonConsumable)
    for (const SandboxLedger::Transaction& t : ledger_.Transactions())
      if (t.productId == productId) {
        Fail(*product, PurchaseFailureReason::DuplicateTransaction);
        return;
      }
  switch (answer_) {
    case Answer::Approve:
      Pay(*product);
      return;
    case Answer::Decline:
      Fail(*product, PurchaseFailureReason::PaymentDeclined);
      return;
    case Answer::Fail:
      Fail(*product, PurchaseFailureReason::PurchasingUnavailable);
      return;
    case Answer::Ask:
      break;
  }
  if (!confirmation_) {
    Log::Warn("the sandbox store has no way to ask the player; nothing is bought");
    Fail(*product, PurchaseFailureReason::PurchasingUnavailable);
    return;
  }
  // Set before the confirmation is called, because it may answer at once: Decide would ignore an
  // answer while the flag is false, and setting it afterwards would leave the store blocked.
  deciding_ = true;
  std::weak_ptr<bool> alive = alive_;
  // Keeps the id rather than the pointer, as the product list may be rebuilt while the player
  // decides; Decide looks it up again.
  confirmation_(*product, [this, alive, id = product->id](bool buy) {
    if (auto live = alive.lock(); live && *live) Decide(id, buy);
  });
}

void SandboxStore::Decide(const std::string& productId, bool buy) {
  if (!deciding_) return;  // answered already
  deciding_ = false;
  const StoreProduct* product = WithId(productId);
  if (!product) return;
  if (buy)
    Pay(*product);
  else
    Fail(*product, PurchaseFailureReason::UserCancelled);
}

// The payment is in the ledger before anyone hears of it: from here on it is the game's to
// credit, now or at a later start.
void SandboxStore::Pay(const StoreProduct& product) {
  const std::string transaction = ledger_.RecordPayment(product.id);
  // An empty id means no payment was stored, so the listener gets a failure and no purchase is
  // delivered.
  if (transaction.empty()) {
    Fail(product, PurchaseFailureReason::Unknown);
    return;
  }
  DeliverPurchase({product.id, transaction});
}

void SandboxStore::ConfirmPendingPurchase(const Purchase& purchase) {
  // Confirming a payment that is already completed succeeds quietly; the warning is for an id the
  // ledger could not update.
  if (!ledger_.Complete(purchase.transactionId))
    Log::Warn("the sandbox store has no pending payment " + purchase.transactionId);
}

}  // namespace engine
