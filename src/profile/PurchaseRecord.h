#pragma once

#include <string>

#include "profile/InAppProduct.h"

// The profile's side of every paid purchase: what it gave (coins, the no-ads flag) and the
// store's transaction id, written together in one transaction of the preference store, so that
// after a kill at any moment a payment is either credited and recorded or neither. A delivery
// whose id is recorded already gives nothing again.
class PurchaseRecord {
 public:
  // The flag of one credited transaction: the prefix followed by the store's transaction id.
  static inline const std::string k_purchaseTransaction = "PurchaseTransaction";
  // Longer ids are not a store's; they are refused rather than made into keys.
  static constexpr size_t MAX_TRANSACTION_ID_LENGTH = 128;

  // NoRoom: the coins would take the balance past Prefs::k_maxCoinBalance; nothing changed, and
  // the store should keep the purchase until the balance has room for it.
  enum class Outcome { Credited, AlreadyCredited, NotStored, NoRoom };

  static bool IsCredited(const std::string& transactionId);
  // NotStored: nothing changed (a store that cannot be written, an id that is not one); the
  // store should deliver the purchase again later.
  static Outcome Credit(const InAppProduct& product, const std::string& transactionId);
};
