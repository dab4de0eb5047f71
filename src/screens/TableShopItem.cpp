/*
 * Fills one list entry and passes its table id to the stored click action; label, picture and
 * background are each optional, and a missing one is skipped.
 */
#include "screens/TableShopItem.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/AudioManager.h"

void TableShopItem::Init(const std::string& id, const std::string& name,
                         std::shared_ptr<engine::Sprite> sprite) {
  tableId = id;
  SetName(name);
  SetImage(std::move(sprite));
}

void TableShopItem::SetName(const std::string& name) {
  if (nameTxt) nameTxt->text = name;
}

void TableShopItem::SetImage(std::shared_ptr<engine::Sprite> sprite) {
  if (image) image->sprite = std::move(sprite);
}

// Holds a single action: setting another replaces the earlier one, and an empty one leaves only
// the click sound.
void TableShopItem::SetClickAction(TableAction action) { clickAction = std::move(action); }

void TableShopItem::ShowSelection(bool show) {
  if (bgImage) bgImage->color = show ? bgClrSelected : bgClrNormal;
}

void TableShopItem::Item_OnClick() {
  AudioManager::ButtonSound();
  if (clickAction) clickAction(tableId);
}
