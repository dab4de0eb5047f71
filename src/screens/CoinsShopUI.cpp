/*
 * Fills the coin store with an entry for each product, shows the prices the purchase service
 * reports, and turns the outcome of a purchase into a pop-up. OnCreate fetches the product list,
 * and OnStart builds the entries before pricing them, because ShowPrices walks the handlers
 * LoadProducts collects. A buy button sends back its product id, which is looked up again, checked
 * against the room left in the balance and handed to IAPManager.
 */
#include "screens/CoinsShopUI.h"

#include <string>

#include "platform/core/Scene.h"
#include "platform/render/Art.h"
#include "profile/IAPManager.h"
#include "profile/PlayerInfo.h"
#include "profile/Prefs.h"
#include "screens/AudioManager.h"
#include "screens/Formatter.h"
#include "screens/IAPItemUI.h"
#include "screens/PopupManager.h"

void CoinsShopUI::OnCreate() {
  iapManager.Reset(engine::FindObjectOfType<IAPManager>(true));
  products = iapList.Products();
}

void CoinsShopUI::OnStart() {
  LoadProducts();
  ShowPrices();
  if (IAPManager::IsInitialized()) return;
  engine::Ref<CoinsShopUI> self(this);
  // Prices stay blank until the service is ready, and this listener then fills them in. The list
  // is shared and may outlive the screen, hence the checked reference.
  IAPManager::InitializeSuccess.push_back([self] {
    if (self) self->ShowPrices();
  });
}

void CoinsShopUI::LoadProducts() {
  engine::Ref<CoinsShopUI> self(this);
  for (const InAppProduct& product : products) {
    engine::SceneObject& entry = engine::Instantiate(iapItemPrefab, iapHolder.get());
    IAPItemUI* item = entry.GetComponent<IAPItemUI>();
    if (!item) continue;
    productUIHandlers.emplace_back(item);
    item->Init(product.productId, engine::Art::Load(product.productImage));
    item->SetBuyBtnAction([self](const std::string& id) {
      if (self) self->ProductBuyBtn_OnClick(id);
    });
  }
}

void CoinsShopUI::ShowPrices() {
  engine::PurchaseService* store =
      IAPManager::IsInitialized() ? IAPManager::m_StoreController : nullptr;
  for (const engine::Ref<IAPItemUI>& entry : productUIHandlers) {
    IAPItemUI* item = entry.get();
    if (!item) continue;
    const engine::StoreProduct* offered = store ? store->WithId(item->productId) : nullptr;
    // An empty price stands for three cases: the service is not ready, it does not know the id, or
    // the product cannot be bought now.
    item->SetPrice(offered && offered->availableToPurchase ? offered->price : "");
  }
}

// An unknown id or a missing manager makes the press do nothing. With room for 500 coins, a pack
// of 500 goes on to purchase and one of 501 gets the balance-full message.
void CoinsShopUI::ProductBuyBtn_OnClick(const std::string& productId) {
  IAPManager* manager = iapManager.get();
  std::optional<InAppProduct> product = iapList.GetProduct(productId);
  if (!manager || !product) return;
  // Past the cap the stored balance would round coins away: such a pack is not sold.
  if (product->coinsToAdd > Prefs::CoinRoom()) return ShowBalanceFull(*product);
  // The callbacks are bound to no shop object, so the outcome can be reported after this screen is
  // gone.
  manager->BuyProduct(*product, &CoinsShopUI::OnProductPurchased, &CoinsShopUI::OnPurchaseFailed);
}

std::pair<std::string, std::string> CoinsShopUI::PurchasedTexts(const InAppProduct& product,
                                                                float newBalance) {
  std::string heading;
  std::string message;
  if (product.coinsToAdd > 0.0f) {
    const std::string amount = Formatter::FormatAmount(product.coinsToAdd);
    heading = "+ " + amount + " Coins!";
    message = "You have successfully purchased " + amount +
              " coins.\n\nNew balance: " + Formatter::FormatCash(newBalance);
  }
  // Checked last, so a product that both adds coins and removes adverts shows only the advert
  // text.
  if (product.removeAds) {
    heading = "Ads Removed!";
    message = "You have successfully removed ads from the game.";
  }
  return {heading, message};
}

namespace {
void ShowMessage(const std::string& heading, const std::string& message) {
  PopupManager* popups = PopupManager::Instance();
  if (!popups) return;
  popups->ShowPopup(
      heading, message, "OK", "",
      [] {
        AudioManager::ButtonSound();
        if (PopupManager* p = PopupManager::Instance()) p->HidePopup();
      },
      nullptr, nullptr);
}
}  // namespace

void CoinsShopUI::OnProductPurchased(const InAppProduct& product) {
  const PlayerInfo* profile = PlayerInfo::Instance();
  // The balance is read now, so the coins must already be credited for the message to count them.
  const float balance = profile ? profile->CoinBalance() : Prefs::CoinBalance();
  auto [heading, message] = PurchasedTexts(product, balance);
  ShowMessage(heading, message);
}

void CoinsShopUI::ShowBalanceFull(const InAppProduct& product) {
  ShowMessage("Balance Full",
              "Your balance can hold " + Formatter::FormatAmount(Prefs::k_maxCoinBalance) +
                  " coins at most: there is no room for " +
                  Formatter::FormatAmount(product.coinsToAdd) + " more.\n\nNothing was charged.");
}

void CoinsShopUI::OnPurchaseFailed(engine::PurchaseFailureReason reason) {
  // Cancelling was the player's own choice, so no message follows.
  if (reason == engine::PurchaseFailureReason::UserCancelled) return;
  ShowMessage(reason == engine::PurchaseFailureReason::PaymentDeclined ? "Payment declined"
                                                                       : "Purchase failed",
              kNotCompleted);
}
