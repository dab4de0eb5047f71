#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/store/PurchaseService.h"
#include "profile/InAppProductsList.h"

using InitializeDelegate = std::function<void()>;
using ProductPurchasedCallback = std::function<void(const InAppProduct& product)>;
using PurchaseFailedCallback = std::function<void(engine::PurchaseFailureReason reason)>;

// The bridge to the platform's purchase service: it starts the service with the catalogue,
// buys a product by id and reports the completed purchase to whoever asked for it.
//
// Every delivered purchase of a catalogue product is credited to the profile exactly once,
// whether or not this launch asked for it (a payment made just before the game was closed
// comes again at the next start): the credit and the record of its transaction id are stored
// together (PurchaseRecord), and only then is the purchase completed with the store. A delivery
// already recorded is completed without a second credit.
//
// The service and its listener are the process's, shared by every instance: once started, the
// service serves every later coin store page.
class IAPManager : public engine::Component {
 public:
  // Set in the scene.
  InAppProductsList iapList;
  // Raised when the purchase service has started or failed to start.
  static inline std::vector<InitializeDelegate> InitializeSuccess;
  static inline std::vector<InitializeDelegate> InitializeFailure;
  // The purchase in progress; each buy request replaces them.
  static inline ProductPurchasedCallback ProductPurchased;
  static inline PurchaseFailedCallback PurchaseFailed;
  std::vector<InAppProduct> products;

  // None until the service reports that it has started.
  static inline engine::PurchaseService* m_StoreController = nullptr;
  static inline engine::StoreExtensions* m_StoreExtensionProvider = nullptr;

  void OnStart() override;

  void InitializePurchasing();
  static bool IsInitialized();
  // `failedCallback` hears of a buy that did not go through: the store declined it, failed, or
  // could not be asked at all.
  void BuyProduct(const InAppProduct& product, ProductPurchasedCallback purchasedCallback,
                  PurchaseFailedCallback failedCallback = nullptr);
  void BuyProductID(const std::string& productId);
  void RestorePurchases();

  // Starts the service with `list` unless it is started or starting already: at launch, so that
  // a purchase paid for and not credited is credited whichever screen the game opens on.
  static void StartPurchasing(const InAppProductsList& list);
  // Started or starting on the service installed now.
  static bool HasStarted();

  // The service's listener.
  static void OnInitialized(engine::PurchaseService& controller,
                            engine::StoreExtensions& extensions);
  static void OnInitializeFailed(engine::InitializationFailureReason reason);
  static engine::PurchaseProcessingResult ProcessPurchase(const engine::Purchase& args);
  static void OnPurchaseFailed(const engine::StoreProduct& product,
                               engine::PurchaseFailureReason reason);
};
