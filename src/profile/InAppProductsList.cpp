/*
 * Looks up a product by id and reads the catalogue's entries through the shared Catalogue code,
 * keyed by productId.
 */
#include "profile/InAppProductsList.h"

std::optional<InAppProduct> InAppProductsList::GetProduct(const std::string& productId) const {
  return Entries::Find(products, productId);
}

InAppProductsList InAppProductsList::Read(engine::FieldReader& data) {
  InAppProductsList list;
  list.products = Entries::ReadEntries(data, "products", "productId");
  return list;
}
