#pragma once

#include <string>

#include "platform/data/FieldReader.h"

// One table design of the catalogue. The pictures are paths under assets/art, for
// engine::Art::Load ("tables/classic.svg"). The table picture is the whole top seen from
// above, rails and pockets included: 2.84 m by 1.57 m around a 2.54 m by 1.27 m playing
// surface at its centre, the long side along x.
class TableProperties {
 public:
  std::string tableId;
  std::string tableName;
  std::string tableSprite;
  std::string thumbnailSprite;
  float price = 0.0f;

  const std::string& TableId() const { return tableId; }
  const std::string& TableName() const { return tableName; }
  const std::string& TableSprite() const { return tableSprite; }
  const std::string& ThumbnailSprite() const { return thumbnailSprite; }
  float Price() const { return price; }

  // Every key by name; see engine::FieldReader.
  static TableProperties Read(engine::FieldReader& data);
};
