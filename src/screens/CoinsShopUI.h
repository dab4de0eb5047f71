#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/store/PurchaseService.h"
#include "profile/InAppProductsList.h"

class IAPItemUI;
class IAPManager;

// The coin store page: one buy button per product of the catalogue, and the pop-up that tells
// the player what a completed purchase gave them.
class CoinsShopUI : public engine::Component {
 public:
  // Set in the scene.
  engine::Template iapItemPrefab;
  engine::Ref<engine::SceneObject> iapHolder;
  InAppProductsList iapList;
  // Found in the scene when the component is created.
  engine::Ref<IAPManager> iapManager;
  std::vector<InAppProduct> products;
  std::vector<engine::Ref<IAPItemUI>> productUIHandlers;

  void OnCreate() override;
  void OnStart() override;

  void LoadProducts();
  // The store's prices beside the pictures, once the store has started.
  void ShowPrices();
  void ProductBuyBtn_OnClick(const std::string& productId);
  // The credit itself is the purchase service bridge's, stored with the purchase's record;
  // this tells the player what it gave.
  static void OnProductPurchased(const InAppProduct& product);
  // A buy that did not go through says so; one the player called off in the store says nothing.
  static void OnPurchaseFailed(engine::PurchaseFailureReason reason);
  static constexpr const char* kNotCompleted = "The purchase was not completed.";
  // A pack whose coins the balance has no room for: the store is not asked, and this says why.
  static void ShowBalanceFull(const InAppProduct& product);
  // What the pop-up of a completed purchase says, for the balance after it.
  static std::pair<std::string, std::string> PurchasedTexts(const InAppProduct& product,
                                                            float newBalance);
};
