/*
 * Builds the list of table designs and keeps the preview, price and buttons in step with the
 * profile. A click on an entry leads to ShowTable, which records previewedTableId; the buy and
 * select buttons then act on that id. After a purchase or a selection, UpdateTableOptions reads
 * the profile again, so the buttons follow what was stored and no ownership flag is kept here.
 */
#include "screens/TablesShopUI.h"

#include "platform/core/Scene.h"
#include "platform/render/Art.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/PlayerInfo.h"
#include "screens/AudioManager.h"
#include "screens/Formatter.h"
#include "screens/ShopUI.h"
#include "screens/TableShopItem.h"

void TablesShopUI::OnCreate() {
  shopUI.Reset(engine::FindObjectOfType<ShopUI>(true));
  tables = tablesList.Tables();
}

void TablesShopUI::OnStart() {
  // The entries must exist before the first preview, because ShowTable marks the matching one as
  // selected.
  LoadTables();
  if (PlayerInfo* profile = PlayerInfo::Instance()) ShowTable(profile->SelectedTable());
}

void TablesShopUI::LoadTables() {
  engine::Ref<TablesShopUI> self(this);
  for (const TableProperties& table : tables) {
    engine::SceneObject& entry = engine::Instantiate(tableItemPrefab, tablesHolder.get());
    TableShopItem* item = entry.GetComponent<TableShopItem>();
    // An entry made from a template without a TableShopItem stays unfilled and is not tracked for
    // highlighting.
    if (!item) continue;
    tableUIHandlers.emplace_back(item);
    item->Init(table.tableId, table.tableName, engine::Art::Load(table.thumbnailSprite));
    item->SetClickAction([self](const std::string& id) {
      if (self) self->TableItem_OnClick(id);
    });
  }
}

void TablesShopUI::TableItem_OnClick(const std::string& tableId) { ShowTable(tableId); }

// A profile whose selected design has left the catalogue previews nothing until the player
// picks one from the list.
void TablesShopUI::ShowTable(const std::string& tableId) {
  std::optional<TableProperties> table = tablesList.GetTable(tableId);
  // Leaving here keeps the previous preview whole, including the id that the buy and select
  // buttons use.
  if (!table) return;
  previewedTableId = tableId;
  for (const engine::Ref<TableShopItem>& entry : tableUIHandlers)
    if (TableShopItem* item = entry.get()) item->ShowSelection(item->tableId == tableId);
  if (tablePreviewImage) tablePreviewImage->sprite = engine::Art::Load(table->tableSprite);
  if (tableNameTxt) tableNameTxt->text = table->tableName;
  UpdateTableOptions();
}

void TablesShopUI::UpdateTableOptions() {
  PlayerInfo* profile = PlayerInfo::Instance();
  std::optional<TableProperties> table = tablesList.GetTable(previewedTableId);
  if (!profile || !table) return;
  if (priceTxt) priceTxt->text = Formatter::FormatCash(table->price);
  const bool owned = profile->IsTableOwned(previewedTableId);
  if (boughtOptions) boughtOptions->SetActive(owned);
  if (buyOptions) buyOptions->SetActive(!owned);
  // What follows concerns only the select button, which belongs to the options shown for an owned
  // design.
  if (!owned) return;
  const bool selected = profile->SelectedTable() == previewedTableId;
  if (engine::Button* button = selectBtn.get()) {
    if (auto* look = button->GetComponent<engine::Image>())
      look->sprite = selected ? selectedSprite : selectSprite;
    // The design already in use cannot be selected again, so its button only displays that state.
    button->interactable = !selected;
  }
  if (selectBtnTxt) selectBtnTxt->text = selected ? "SELECTED" : "SELECT";
}

void TablesShopUI::BuyBtn_OnClick() {
  AudioManager::ButtonSound();
  BuyTable(previewedTableId);
}

void TablesShopUI::SelectBtn_OnClick() {
  AudioManager::ButtonSound();
  SelectTable(previewedTableId);
}

void TablesShopUI::BuyTable(const std::string& tableId) {
  PlayerInfo* profile = PlayerInfo::Instance();
  // An owned design is turned away before payment, so a repeated click does not charge twice.
  if (!profile || profile->IsTableOwned(tableId)) return;
  std::optional<TableProperties> table = tablesList.GetTable(tableId);
  ShopUI* shop = shopUI.get();
  // Pay comes last in this test because it takes the coins: the design and the shop must be known
  // first. When it answers false, nothing is added to the profile.
  if (!table || !shop || !shop->Pay(table->price)) return;
  profile->AddToOwnedTables(table->tableId);
  // Buying does not select the design; the refresh swaps the buy controls for the select button.
  UpdateTableOptions();
}

void TablesShopUI::SelectTable(const std::string& tableId) {
  PlayerInfo* profile = PlayerInfo::Instance();
  if (!profile || profile->SelectedTable() == tableId) return;
  if (profile->IsTableOwned(tableId)) profile->SetSelectedTable(tableId);
  UpdateTableOptions();
}
