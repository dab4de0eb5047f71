#pragma once

#include <optional>
#include <string>
#include <vector>

#include "profile/TableProperties.h"

// The table design catalogue (assets/data/tables.json), in the shop's order.
class TablesList {
 public:
  static constexpr const char* DataFile = "data/tables.json";

  std::string collectionName;
  std::vector<TableProperties> tables;

  const std::string& CollectionName() const { return collectionName; }
  const std::vector<TableProperties>& Tables() const { return tables; }

  std::optional<TableProperties> GetTable(const std::string& tableId) const;

  static TablesList FromData(const engine::DataValue& data);
  // None when the file is missing or broken (the reason is logged).
  static std::optional<TablesList> Load(const std::string& relative = DataFile);
};
