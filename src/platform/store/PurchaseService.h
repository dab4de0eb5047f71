#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The platform's in-app purchase service: started with the game's products and a listener,
// it buys a product by id and reports every delivered purchase, and every failure, to the
// listener on the main thread. A delivered purchase stays with the store until the game
// confirms it (answering ProcessPurchase with Complete, or ConfirmPendingPurchase later), and
// the store delivers it again at the next start until then.

enum class ProductType { Consumable, NonConsumable, Subscription };
std::string_view ProductTypeName(ProductType type);
// "Consumable", "NonConsumable" or "Subscription"; false for anything else.
bool ParseProductType(std::string_view text, ProductType& out);

struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
};

// A product as the store offers it.
struct StoreProduct {
  std::string id;
  ProductType type = ProductType::Consumable;
  std::string title;
  std::string price;  // as the store writes it, currency included ("$0.99")
  bool availableToPurchase = false;
};

struct Purchase {
  std::string productId;
  std::string transactionId;  // unique per payment
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown
};
std::string_view Name(InitializationFailureReason reason);
std::string_view Name(PurchaseFailureReason reason);

enum class PurchaseProcessingResult { Complete, Pending };

class PurchaseService;

// What the store offers beyond buying (restoring, receipts), per platform.
struct StoreExtensions {
  std::string platform;
};

class PurchaseListener {
 public:
  virtual ~PurchaseListener() = default;
  virtual void OnInitialized(PurchaseService& controller, StoreExtensions& extensions) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  // Complete: the store may finish (and, for a consumable, consume) the purchase now.
  // Pending: the game confirms it later; until then it is delivered again at every start.
  virtual PurchaseProcessingResult ProcessPurchase(const Purchase& purchase) = 0;
  virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
};

class PurchaseService {
 public:
  virtual ~PurchaseService() = default;

  // The listener must outlive the service's deliveries.
  virtual void Initialize(std::vector<ProductDefinition> products, PurchaseListener* listener) = 0;
  // The products the store knows, once initialised.
  virtual const std::vector<StoreProduct>& Products() const = 0;
  const StoreProduct* WithId(std::string_view productId) const;
  virtual void InitiatePurchase(const std::string& productId) = 0;
  virtual void ConfirmPendingPurchase(const Purchase& purchase) = 0;

  // The process-wide service (none when the run has none). Each installation has its own
  // number, so state kept about an earlier service can tell it is gone.
  static PurchaseService* Current();
  static std::uint64_t Installation();
  static void Install(PurchaseService* service);
};

}  // namespace engine
