#pragma once

#include <string>

#include "platform/data/FieldReader.h"
#include "platform/store/PurchaseService.h"

// One product of the coin store: what buying it gives. Its price lives in the store.
class InAppProduct {
 public:
  std::string productId;
  std::string productImage;  // the buy button's picture under assets/art ("products/no_ads.svg")
  float coinsToAdd = 0.0f;   // 0 for a product that gives no coins
  bool removeAds = false;
  engine::ProductType productType = engine::ProductType::Consumable;

  const std::string& ProductId() const { return productId; }
  const std::string& ProductImage() const { return productImage; }
  float CoinsToAdd() const { return coinsToAdd; }
  bool RemoveAds() const { return removeAds; }
  engine::ProductType ProductType() const { return productType; }

  static InAppProduct Read(engine::FieldReader& data);
};
