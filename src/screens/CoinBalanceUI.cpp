/*
 * Keeps a label in step with the coin balance by listening to the profile's change event from
 * OnEnable to OnDisable. OnStart writes the first value without waiting for a change.
 */
#include "screens/CoinBalanceUI.h"

#include "platform/ui/Text.h"
#include "profile/Prefs.h"
#include "screens/Formatter.h"

void CoinBalanceUI::OnEnable() {
  PlayerInfo* profile = PlayerInfo::Instance();
  if (!profile) return;
  engine::Ref<CoinBalanceUI> self(this);
  subscription = profile->CoinBalanceChanged.Add([self] {
    if (self) self->OnCoinBalanceChanged();
  });
  subscribedTo.Reset(profile);
}

void CoinBalanceUI::OnStart() { UpdateBalanceTxt(); }

void CoinBalanceUI::OnDisable() {
  // Unsubscribes from the profile that was subscribed to, not from whichever instance is current,
  // and skips this if that profile is gone.
  if (subscribedTo) subscribedTo->CoinBalanceChanged.Remove(subscription);
  subscribedTo = nullptr;
  subscription = 0;
}

void CoinBalanceUI::OnCoinBalanceChanged() { UpdateBalanceTxt(); }

void CoinBalanceUI::UpdateBalanceTxt() {
  const PlayerInfo* profile = PlayerInfo::Instance();
  const float balance = profile ? profile->CoinBalance() : Prefs::CoinBalance();
  if (balanceTxt) balanceTxt->text = Formatter::FormatCash(balance);
}
