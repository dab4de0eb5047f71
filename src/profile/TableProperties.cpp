/*
 * Fills one catalogue table from named fields, the price being read against the range from zero to
 * the largest coin balance.
 */
#include "profile/TableProperties.h"

#include "profile/Prefs.h"

TableProperties TableProperties::Read(engine::FieldReader& data) {
  TableProperties table;
  table.tableId = data.String("tableId");
  table.tableName = data.String("tableName");
  table.tableSprite = data.String("tableSprite");
  table.thumbnailSprite = data.String("thumbnailSprite");
  table.price = data.FloatIn("price", 0.0f, Prefs::k_maxCoinBalance);
  return table;
}
