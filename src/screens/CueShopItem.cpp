/*
 * Fills one shop entry's widgets and passes its button clicks to callbacks supplied from outside.
 * The setters write straight into the widgets and skip those that are not set. Init stores the id
 * that both click handlers later hand to their callback, so it has to run before a click can name
 * the right cue.
 */
#include "screens/CueShopItem.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "players/Meter.h"
#include "screens/AudioManager.h"
#include "screens/Formatter.h"

void CueShopItem::Init(const std::string& id, const std::string& name,
                       std::shared_ptr<engine::Sprite> sprite, float price) {
  cueId = id;
  SetName(name);
  SetImage(std::move(sprite));
  SetPrice(price);
}

void CueShopItem::SetName(const std::string& name) {
  if (nameTxt) nameTxt->text = name;
}

void CueShopItem::SetImage(std::shared_ptr<engine::Sprite> sprite) {
  if (image) image->sprite = std::move(sprite);
}

void CueShopItem::SetPrice(float price) {
  if (priceTxt) priceTxt->text = Formatter::FormatCash(price);
}

void CueShopItem::SetStats(float power, float spin, float aim, float time) {
  if (powerMeter) powerMeter->SetFillAmount(power);
  if (spinMeter) spinMeter->SetFillAmount(spin);
  if (aimMeter) aimMeter->SetFillAmount(aim);
  if (timeMeter) timeMeter->SetFillAmount(time);
}

void CueShopItem::ShowBuyOptions(bool show) {
  if (buyOptions) buyOptions->SetActive(show);
  // The two groups exclude each other: false hides the buy controls and reveals the bought
  // details.
  if (boughtDetails) boughtDetails->SetActive(!show);
}

void CueShopItem::SetSelectBtnOption(SelectButtonOptions option) {
  // Stored before the button is looked up, so SelectBtnOption() reports the option even without a
  // button.
  selectOption = option;
  engine::Button* button = selectBtn.get();
  if (!button) return;
  if (auto* look = button->GetComponent<engine::Image>()) {
    switch (option) {
      case SELECT_ENABLED:
        look->sprite = selectSpriteEnabled;
        break;
      case SELECT_DISABLED:
        look->sprite = selectSpriteDisabled;
        break;
      case SELECTED:
        look->sprite = selectedSprite;
        break;
    }
  }
  // SELECTED is as inert as SELECT_DISABLED; the sprite and the caption tell them apart.
  button->interactable = option == SELECT_ENABLED;
  if (selectBtnTxt) selectBtnTxt->text = option == SELECTED ? "SELECTED" : "SELECT";
}

void CueShopItem::SetBuyBtnAction(CueAction action) { buyBtnAction = std::move(action); }
void CueShopItem::SetSelectBtnAction(CueAction action) { selectBtnAction = std::move(action); }

void CueShopItem::BuyBtn_OnClick() {
  AudioManager::ButtonSound();
  if (buyBtnAction) buyBtnAction(cueId);
}

void CueShopItem::SelectBtn_OnClick() {
  AudioManager::ButtonSound();
  if (selectBtnAction) selectBtnAction(cueId);
}
