/*
 * Copies the five keys of one table entry into a TableProperties, with no range checks here.
 */
#include "profile/TableProperties.h"

TableProperties TableProperties::Read(engine::FieldReader& data) {
  TableProperties table;
  table.tableId = data.String("tableId");
  table.tableName = data.String("tableName");
  table.tableSprite = data.String("tableSprite");
  table.thumbnailSprite = data.String("thumbnailSprite");
  table.price = data.Float("price");
  return table;
}
