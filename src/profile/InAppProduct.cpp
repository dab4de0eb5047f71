/*
 * Fills one product from its data entry and reports an unknown product type or a negative coin
 * amount against the key that holds it.
 */
#include "profile/InAppProduct.h"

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
  // Zero passes, since a product may give no coins.
  if (product.coinsToAdd < 0.0f) data.Problem("coinsToAdd", "is below 0");
  return product;
}
