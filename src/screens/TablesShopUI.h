#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "profile/TablesList.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine
class ShopUI;
class TableShopItem;

// The table shop page: the list of designs, a large preview of one, and its price with the buy
// controls or, once owned, the select button.
class TablesShopUI : public engine::Component {
 public:
  // Set in the scene.
  engine::Template tableItemPrefab;
  engine::Ref<engine::SceneObject> tablesHolder;
  engine::Ref<engine::Image> tablePreviewImage;
  engine::Ref<engine::SceneObject> buyOptions;
  engine::Ref<engine::SceneObject> boughtOptions;
  engine::Ref<engine::Button> selectBtn;
  std::shared_ptr<engine::Sprite> selectSprite;
  std::shared_ptr<engine::Sprite> selectedSprite;
  engine::Ref<engine::Text> priceTxt;
  // The select button's caption ("SELECT" or "SELECTED") and the previewed design's name.
  engine::Ref<engine::Text> selectBtnTxt;
  engine::Ref<engine::Text> tableNameTxt;
  TablesList tablesList;
  // Found in the scene when the component is created.
  engine::Ref<ShopUI> shopUI;
  std::vector<TableProperties> tables;
  std::vector<engine::Ref<TableShopItem>> tableUIHandlers;
  std::string previewedTableId;

  void OnCreate() override;
  void OnStart() override;

  void LoadTables();
  void TableItem_OnClick(const std::string& tableId);
  void ShowTable(const std::string& tableId);
  void UpdateTableOptions();
  void BuyBtn_OnClick();
  void SelectBtn_OnClick();
  void BuyTable(const std::string& tableId);
  void SelectTable(const std::string& tableId);
};
