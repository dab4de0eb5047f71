/*
 * Gives the sandbox store a way to ask the player before a purchase, using the shared pop-up. The
 * store calls Ask with a product and a decision function, and the pressed button passes true or
 * false to it.
 */
#include "screens/PurchaseConfirmation.h"

#include "platform/store/SandboxStore.h"
#include "screens/AudioManager.h"
#include "screens/PopupManager.h"

namespace PurchaseConfirmation {

namespace {

void Ask(const engine::StoreProduct& product, engine::SandboxStore::Decision decide) {
  PopupManager* popups = PopupManager::Instance();
  if (!popups) {
    // With nowhere to ask, the purchase is declined, so the store still gets an answer.
    decide(false);
    return;
  }
  // Makes one handler per button, holding its own copy of decide because the press comes after Ask
  // has returned.
  auto answer = [decide](bool buy) {
    return [decide, buy] {
      AudioManager::ButtonSound();
      if (PopupManager* p = PopupManager::Instance()) p->HidePopup();
      decide(buy);
    };
  };
  popups->ShowPopup(product.title,
                    "Buy " + product.title + " for " + product.price +
                        "?\n\nSandbox store: no money changes hands.",
                    BUY, CANCEL, answer(true), answer(false), answer(false));
}

}  // namespace

void InstallIntoSandbox() {
  // With another kind of store the cast gives null and nothing is installed.
  if (auto* sandbox = dynamic_cast<engine::SandboxStore*>(engine::PurchaseService::Current()))
    sandbox->SetConfirmation(&Ask);
}

}  // namespace PurchaseConfirmation
