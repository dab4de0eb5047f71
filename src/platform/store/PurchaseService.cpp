/*
 * Gives the store's enums their text names, reads a product type back from text, finds products by
 * id and holds the process-wide service pointer. The pointer and its counter are plain statics
 * without a lock, shared by the whole process. Install changes both together, so a caller that
 * kept the old number can tell that the service has been replaced.
 */
#include "platform/store/PurchaseService.h"

namespace engine {

namespace {
PurchaseService* current = nullptr;
std::uint64_t installation = 0;
}  // namespace

std::string_view ProductTypeName(ProductType type) {
  switch (type) {
    case ProductType::Consumable:
      return "Consumable";
    case ProductType::NonConsumable:
      return "NonConsumable";
    case ProductType::Subscription:
      return "Subscription";
  }
  return "Consumable";
}

// Compares with ProductTypeName's own strings, so both directions use one spelling. The match is
// exact, case included, and `out` keeps its value when the result is false.
bool ParseProductType(std::string_view text, ProductType& out) {
  for (ProductType type :
       {ProductType::Consumable, ProductType::NonConsumable, ProductType::Subscription}) {
    if (text == ProductTypeName(type)) {
      out = type;
      return true;
    }
  }
  return false;
}

std::string_view Name(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
      return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown:
      return "AppNotKnown";
  }
  return "PurchasingUnavailable";
}

std::string_view Name(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
      return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
      return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid:
      return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled:
      return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
      return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction:
      return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown:
      return "Unknown";
  }
  return "Unknown";
}

// A linear scan. The result points into the vector Products() refers to, so it lasts only until
// that vector changes.
const StoreProduct* PurchaseService::WithId(std::string_view productId) const {
  for (const StoreProduct& product : Products())
    if (product.id == productId) return &product;
  return nullptr;
}

PurchaseService* PurchaseService::Current() { return current; }
std::uint64_t PurchaseService::Installation() { return installation; }

// Null counts as an installation too: a service, then null, then the same service gives 1, 2, 3,
// so an equal pointer with another number still shows the gap. The service is not owned here.
void PurchaseService::Install(PurchaseService* service) {
  current = service;
  ++installation;
}

}  // namespace engine
