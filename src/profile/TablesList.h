#pragma once

#include <optional>
#include <string>
#include <vector>

#include "profile/Catalogue.h"
#include "profile/TableProperties.h"

// The table design catalogue (assets/data/tables.json), in the shop's order.
class TablesList {
 public:
  using Entries = Catalogue<TablesList, TableProperties, &TableProperties::tableId>;

  static constexpr const char* DataFile = "data/tables.json";

  std::string collectionName;
  std::vector<TableProperties> tables;

  const std::string& CollectionName() const { return collectionName; }
  const std::vector<TableProperties>& Tables() const { return tables; }

  std::optional<TableProperties> GetTable(const std::string& tableId) const;

  static TablesList Read(engine::FieldReader& data);
  // None when the file is missing or has any fault (each is logged; see Catalogue).
  static std::optional<TablesList> Load(const std::string& relative = DataFile) {
    return Entries::Load(relative);
  }
  static std::optional<TablesList> FromData(const engine::DataValue& data,
                                            const std::string& file = DataFile) {
    return Entries::FromData(data, file);
  }
};
