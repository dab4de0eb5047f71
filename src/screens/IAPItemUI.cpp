/*
 * Fills in one product's button and passes a press on it, with the product's id, to the action it
 * was given.
 */
#include "screens/IAPItemUI.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/AdsManager.h"
#include "screens/AudioManager.h"

void IAPItemUI::Init(const std::string& id, std::shared_ptr<engine::Sprite> sprite) {
  productId = id;
  SetImage(std::move(sprite));
}

void IAPItemUI::SetImage(std::shared_ptr<engine::Sprite> sprite) {
  if (image) image->sprite = std::move(sprite);
}

void IAPItemUI::SetPrice(const std::string& price) {
  if (priceTxt) priceTxt->text = price;
}

void IAPItemUI::SetBuyBtnAction(ProductAction action) { buyBtnAction = std::move(action); }

void IAPItemUI::BuyBtn_OnClick() {
  AudioManager::ButtonSound();
  AdsManager::InterstitialStep();
  // A press before an action is set still makes the sound and the interstitial step, then ends
  // there.
  if (buyBtnAction) buyBtnAction(productId);
}
