/*
 * Reads one coin store product from its data entry, reporting an unknown type or a coin amount out
 * of range as a problem on the key concerned.
 */
#include "profile/InAppProduct.h"

#include "profile/Prefs.h"

InAppProduct InAppProduct::Read(engine::FieldReader& data) {
  InAppProduct product;
  product.productId = data.String("productId");
  product.productImage = data.String("productImage");
  product.coinsToAdd = data.Float("coinsToAdd");
  product.removeAds = data.Bool("removeAds");
  const std::string type = data.String("productType");
  if (!engine::ParseProductType(type, product.productType))
    data.Problem("productType",
                 "is \"" + type + "\", not Consumable, NonConsumable or Subscription");
  if (product.coinsToAdd < 0.0f) data.Problem("coinsToAdd", "is below 0");
  // An amount of exactly 16777216 is accepted, though it fits only an empty balance; anything
  // larger could never be credited.
  if (product.coinsToAdd > Prefs::k_maxCoinBalance)
    data.Problem("coinsToAdd", "is " + engine::DataNumberText(product.coinsToAdd) +
                                   ", more than a balance may hold (" +
                                   engine::DataNumberText(Prefs::k_maxCoinBalance) + ")");
  return product;
}
