#include "profile/InAppProductsList.h"

std::optional<InAppProduct> InAppProductsList::GetProduct(const std::string& productId) const {
  return Entries::Find(products, productId);
}

InAppProductsList InAppProductsList::Read(engine::FieldReader& data) {
  InAppProductsList list;
  // A purchase is told by its product id: a second product with the same id could never be
  // bought or credited as itself.
  list.products = Entries::ReadEntries(
      data, "products", "productId",
      [](const std::vector<InAppProduct>& before, const InAppProduct& product,
         engine::FieldReader& entry) {
        if (const int32_t first = Entries::IndexOf(before, product.productId); first >= 0)
          entry.Problem("productId", "\"" + product.productId + "\" is the id of products[" +
                                         std::to_string(first) + "] already");
      });
  return list;
}
