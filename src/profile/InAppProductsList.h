#pragma once

#include <optional>
#include <string>
#include <vector>

#include "profile/Catalogue.h"
#include "profile/InAppProduct.h"

// The coin store's catalogue (assets/data/products.json), in the page's order.
class InAppProductsList {
 public:
  using Entries = Catalogue<InAppProductsList, InAppProduct, &InAppProduct::productId>;

  static constexpr const char* DataFile = "data/products.json";

  std::vector<InAppProduct> products;

  const std::vector<InAppProduct>& Products() const { return products; }
  std::optional<InAppProduct> GetProduct(const std::string& productId) const;

  static InAppProductsList Read(engine::FieldReader& data);
  // None when the file is missing or has any fault (each is logged; see Catalogue).
  static std::optional<InAppProductsList> Load(const std::string& relative = DataFile) {
    return Entries::Load(relative);
  }
};
