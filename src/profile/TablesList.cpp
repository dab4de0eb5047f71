#include "profile/TablesList.h"

#include "platform/core/Log.h"

std::optional<TableProperties> TablesList::GetTable(const std::string& tableId) const {
  for (const auto& table : tables)
    if (table.tableId == tableId) return table;
  return std::nullopt;
}

TablesList TablesList::FromData(const engine::DataValue& data) {
  TablesList list;
  list.collectionName = data.GetString("collectionName");
  for (const auto& entry : data["tables"].Items())
    list.tables.push_back(TableProperties::FromData(entry));
  return list;
}

std::optional<TablesList> TablesList::Load(const std::string& relative) {
  auto document = engine::LoadAssetData(relative);
  if (!document) {
    engine::Log::Error("the table catalogue cannot be read: " + document.error);
    return std::nullopt;
  }
  return FromData(*document.root);
}
