#include "profile/TableProperties.h"

TableProperties TableProperties::FromData(const engine::DataValue& data) {
  TableProperties table;
  table.tableId = data.GetString("tableId");
  table.tableName = data.GetString("tableName");
  table.tableSprite = data.GetString("tableSprite");
  table.thumbnailSprite = data.GetString("thumbnailSprite");
  table.price = data.GetFloat("price");
  return table;
}
