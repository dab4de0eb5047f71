#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

// One table design in the table shop's list: its thumbnail and name on a background that marks
// the design shown in the large preview.
class TableShopItem : public engine::Component {
 public:
  using TableAction = std::function<void(const std::string& tableId)>;

  // Set in the template.
  engine::Ref<engine::Text> nameTxt;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Image> bgImage;
  engine::Color bgClrSelected = engine::Color::White();
  engine::Color bgClrNormal = engine::Color::White();
  std::string tableId;
  TableAction clickAction;

  void Init(const std::string& id, const std::string& name, std::shared_ptr<engine::Sprite> sprite);
  void SetName(const std::string& name);
  void SetImage(std::shared_ptr<engine::Sprite> sprite);
  void SetClickAction(TableAction action);
  void ShowSelection(bool show);
  void Item_OnClick();
};
