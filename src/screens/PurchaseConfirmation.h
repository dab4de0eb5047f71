#pragma once

// The desktop sandbox store's question before it takes a payment: the product and its price,
// with Buy and Cancel, in the game's own pop-up. Installed into the sandbox when there is one
// (a phone's store asks in its own window).
namespace PurchaseConfirmation {

inline constexpr const char* BUY = "Buy";
inline constexpr const char* CANCEL = "Cancel";

void InstallIntoSandbox();

}  // namespace PurchaseConfirmation
