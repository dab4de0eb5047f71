/*
 * Finds a table by id and reads the collection's name and its entries, keyed by tableId.
 */
#include "profile/TablesList.h"

std::optional<TableProperties> TablesList::GetTable(const std::string& tableId) const {
  return Entries::Find(tables, tableId);
}

TablesList TablesList::Read(engine::FieldReader& data) {
  TablesList list;
  list.collectionName = data.String("collectionName");
  list.tables = Entries::ReadEntries(data, "tables", "tableId");
  return list;
}
