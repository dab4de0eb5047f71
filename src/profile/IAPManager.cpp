/*
 * Carries purchases between the game and the platform's purchase service. StartPurchasing hands
 * over the catalogue's ids and types with a process-wide listener, whose calls come back to the
 * static handlers here. A buy request stores its callbacks and passes the product id to the
 * service; the result arrives later through ProcessPurchase or OnPurchaseFailed. Everything but
 * the scene's lists is static, so all instances share one start and one pair of callbacks. Buying
 * needs OnInitialized to have run first, while crediting needs only the catalogue kept at the
 * start.
 */
#include "profile/IAPManager.h"

#include "platform/core/Log.h"
#include "profile/Prefs.h"
#include "profile/PurchaseRecord.h"

namespace {

// What the service was started with, for the service it was started on.
struct Started {
  // Compared with the service's own installation number; OnInitializeFailed puts it back to 0 to
  // mark that nothing is started.
  std::uint64_t installation = 0;
  InAppProductsList catalogue;
  engine::StoreExtensions extensions;
};
Started started;

// Holds no state and only forwards to the static handlers. The single object below has static
// storage, so the pointer given to the service does not depend on any component or scene staying
// alive.
class Listener : public engine::PurchaseListener {
 public:
  void OnInitialized(engine::PurchaseService& controller,
                     engine::StoreExtensions& extensions) override {
    IAPManager::OnInitialized(controller, extensions);
  }
  void OnInitializeFailed(engine::InitializationFailureReason reason) override {
    IAPManager::OnInitializeFailed(reason);
  }
  engine::PurchaseProcessingResult ProcessPurchase(const engine::Purchase& purchase) override {
    return IAPManager::ProcessPurchase(purchase);
  }
  void OnPurchaseFailed(const engine::StoreProduct& product,
                        engine::PurchaseFailureReason reason) override {
    IAPManager::OnPurchaseFailed(product, reason);
  }
};
Listener listener;

void Raise(const std::vector<InitializeDelegate>& event) {
  for (const InitializeDelegate& subscriber : event)
    if (subscriber) subscriber();
}

// "{0}" in place, as the log lines are written.
std::string Quoted(const std::string& id) { return "'" + id + "'"; }

}  // namespace

void IAPManager::OnStart() {
  if (IsInitialized()) return;
  products = iapList.Products();
  InitializePurchasing();
}

void IAPManager::InitializePurchasing() {
  if (IsInitialized()) return;
  StartPurchasing(iapList);
}

// Already true between StartPurchasing and OnInitialized, when IsInitialized is still false; this
// keeps a second page from starting the service twice. The null test comes first, so with no
// service installed the answer is false.
bool IAPManager::HasStarted() {
  return engine::PurchaseService::Current() &&
         started.installation == engine::PurchaseService::Installation();
}

void IAPManager::StartPurchasing(const InAppProductsList& list) {
  engine::PurchaseService* service = engine::PurchaseService::Current();
  if (!service || HasStarted()) return;
  // These may still point at a service of an earlier run, so they are dropped before the new start
  // and stay null until OnInitialized sets them.
  m_StoreController = nullptr;
  m_StoreExtensionProvider = nullptr;
  // A service just started has no buy request of this run in progress: what it delivers now
  // (a payment left pending, a restored product) is credited without a pop-up.
  ProductPurchased = nullptr;
  PurchaseFailed = nullptr;
  // Filled in before Initialize is called, because the listener's handlers rely on it:
  // ProcessPurchase looks products up in this copy of the catalogue, not in any instance's
  // iapList.
  started = Started{engine::PurchaseService::Installation(), list, {}};
  std::vector<engine::ProductDefinition> definitions;
  for (const InAppProduct& product : list.Products())
    definitions.push_back({product.productId, product.productType});
  service->Initialize(std::move(definitions), &listener);
}

// A service of an earlier run (a new one was installed since) is not this one's.
bool IAPManager::IsInitialized() {
  return m_StoreController != nullptr && m_StoreExtensionProvider != nullptr && HasStarted();
}

void IAPManager::BuyProduct(const InAppProduct& product, ProductPurchasedCallback purchasedCallback,
                            PurchaseFailedCallback failedCallback) {
  // The callbacks go in before the request, since BuyProductID may report a failure through
  // PurchaseFailed before it returns.
  ProductPurchased = std::move(purchasedCallback);
  PurchaseFailed = std::move(failedCallback);
  BuyProductID(product.productId);
}

namespace {
void TellFailed(engine::PurchaseFailureReason reason) {
  if (IAPManager::PurchaseFailed) IAPManager::PurchaseFailed(reason);
}
}  // namespace

void IAPManager::BuyProductID(const std::string& productId) {
  if (!IsInitialized()) {
    engine::Log::Info("BuyProductID FAIL. Not initialized.");
    TellFailed(engine::PurchaseFailureReason::PurchasingUnavailable);
    return;
  }
  const engine::StoreProduct* product = m_StoreController->WithId(productId);
  if (!product || !product->availableToPurchase) {
    engine::Log::Info(
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
        "purchase");
    TellFailed(engine::PurchaseFailureReason::ProductUnavailable);
    return;
  }
  engine::Log::Info("Purchasing product asychronously: " + Quoted(product->id));
  // Returning from here does not mean the product was bought: coins are credited only when the
  // service delivers the purchase to ProcessPurchase.
  m_StoreController->InitiatePurchase(product->id);
}

// Restoring is asked of the store only where the store needs asking (Apple's); the desktop
// sandbox, like Google's, delivers owned products again by itself at every start.
void IAPManager::RestorePurchases() {
  if (!IsInitialized()) {
    engine::Log::Info("RestorePurchases FAIL. Not initialized.");
    return;
  }
  // The platform name is read through m_StoreExtensionProvider, which is null before
  // OnInitialized; the check above has to stay ahead of this.
  engine::Log::Info("RestorePurchases FAIL. Not supported on this platform. Current = " +
                    m_StoreExtensionProvider->platform);
}

void IAPManager::OnInitialized(engine::PurchaseService& controller,
                               engine::StoreExtensions& extensions) {
  engine::Log::Info("OnInitialized: PASS");
  // The extensions are copied into `started` and the pointer is aimed at that copy, so it does not
  // depend on how long the service keeps its own object. Both pointers are set before the
  // subscribers are told, so a subscriber may buy at once.
  started.extensions = extensions;
  m_StoreController = &controller;
  m_StoreExtensionProvider = &started.extensions;
  Raise(InitializeSuccess);
}

void IAPManager::OnInitializeFailed(engine::InitializationFailureReason reason) {
  engine::Log::Info("OnInitializeFailed InitializationFailureReason:" +
                    std::string(engine::Name(reason)));
  started.installation = 0;  // a later page may try again
  Raise(InitializeFailure);
}

engine::PurchaseProcessingResult IAPManager::ProcessPurchase(const engine::Purchase& args) {
  std::optional<InAppProduct> product = started.catalogue.GetProduct(args.productId);
  if (!product) {
    engine::Log::Info("ProcessPurchase: FAIL. Unrecognized product: " + Quoted(args.productId));
    return engine::PurchaseProcessingResult::Complete;
  }
  engine::Log::Info("ProcessPurchase: PASS. Product: " + Quoted(args.productId));
  // The answer to the store depends on what was recorded: Complete ends the purchase, Pending
  // leaves it with the store. Returning Complete for NoRoom or NotStored would lose coins the
  // player has paid for.
  switch (PurchaseRecord::Credit(*product, args.transactionId)) {
    case PurchaseRecord::Outcome::Credited:
      // Only a fresh credit reaches the callback, and only after it is stored. A repeated delivery
      // is completed silently, so the player is not told twice.
      if (ProductPurchased) ProductPurchased(*product);
      return engine::PurchaseProcessingResult::Complete;
    case PurchaseRecord::Outcome::AlreadyCredited:
      return engine::PurchaseProcessingResult::Complete;
    case PurchaseRecord::Outcome::NoRoom:
      // With a balance of 16777000, a product of 500 coins would make 16777500, above the limit of
      // 16777216. The whole purchase waits; no part of it is credited.
      engine::Log::Warn("ProcessPurchase: the " + engine::Str(product->coinsToAdd) + " coins of " +
                        Quoted(args.productId) + " would take the balance past " +
                        engine::Str(static_cast<long>(Prefs::k_maxCoinBalance)) +
                        "; the store keeps the purchase until the balance has room for them");
      break;
    case PurchaseRecord::Outcome::NotStored:
      break;
  }
  // Not credited: the store keeps it and brings it again at the next start.
  return engine::PurchaseProcessingResult::Pending;
}

void IAPManager::OnPurchaseFailed(const engine::StoreProduct& product,
                                  engine::PurchaseFailureReason reason) {
  engine::Log::Info("OnPurchaseFailed: FAIL. Product: " + Quoted(product.id) +
                    ", PurchaseFailureReason: " + std::string(engine::Name(reason)));
  TellFailed(reason);
}
