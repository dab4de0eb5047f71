/*
 * Credits a store purchase at most once. Credit refuses an unusable id, then checks the id's flag
 * and the coin room and writes the balance, the no-ads flag and the id's flag inside one
 * WriteTogether call. IsCredited reads the same flag.
 */
#include "profile/PurchaseRecord.h"

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "profile/PlayerInfo.h"
#include "profile/Prefs.h"

namespace {

bool IsTransactionId(const std::string& id) {
  return !id.empty() && id.size() <= PurchaseRecord::MAX_TRANSACTION_ID_LENGTH;
}

std::string Key(const std::string& transactionId) {
  return PurchaseRecord::k_purchaseTransaction + transactionId;
}

}  // namespace

bool PurchaseRecord::IsCredited(const std::string& transactionId) {
  return IsTransactionId(transactionId) && Prefs::GetFlag(Key(transactionId));
}

PurchaseRecord::Outcome PurchaseRecord::Credit(const InAppProduct& product,
                                               const std::string& transactionId) {
  if (!IsTransactionId(transactionId)) {
    engine::Log::Error("a purchase of " + product.productId + " came without a usable id");
    return Outcome::NotStored;
  }
  engine::PreferenceStore& store = engine::PreferenceStore::Get();
  bool already = false, noRoom = false;
  // The checks are inside the transaction too: another copy of the game may have credited it,
  // or filled the balance.
  const bool kept = store.WriteTogether([&] {
    // already and noRoom carry the reason out of the callback; each early return leaves before
    // anything is written.
    already = Prefs::GetFlag(Key(transactionId));
    if (already) return;
    noRoom = product.coinsToAdd > Prefs::CoinRoom();
    if (noRoom) return;
    if (product.coinsToAdd > 0.0f) Prefs::SetCoinBalance(Prefs::CoinBalance() + product.coinsToAdd);
    if (product.removeAds) Prefs::SetIsNoAdsPurchased(true);
    Prefs::SetFlag(Key(transactionId), true);
  });
  // Tested before kept, so that a refusal keeps its own reason whatever WriteTogether returned.
  if (already) return Outcome::AlreadyCredited;
  if (noRoom) return Outcome::NoRoom;
  if (!kept) return Outcome::NotStored;
  // Announced only once the write is kept, and only when coins changed the balance.
  if (product.coinsToAdd > 0.0f)
    if (PlayerInfo* profile = PlayerInfo::Instance()) profile->NotifyCoinBalanceChanged();
  return Outcome::Credited;
}
