/*
 * Keeps one owned network per role and hands out references to it. A network lives until the next
 * Install or Reset, so a reference taken earlier must not be used after either call.
 */
#include "platform/ads/Advertising.h"

#include "platform/ads/DesktopAdNetwork.h"

namespace engine {

namespace {

// A function-local static is built on first call, so it works even during another file's static
// initialisation.
std::unique_ptr<AdNetwork>& PrimarySlot() {
  static std::unique_ptr<AdNetwork> network = std::make_unique<DesktopAdNetwork>("primary");
  return network;
}

std::unique_ptr<AdNetwork>& SecondarySlot() {
  static std::unique_ptr<AdNetwork> network = std::make_unique<DesktopAdNetwork>("secondary");
  return network;
}

}  // namespace

AdNetwork& Advertising::Primary() { return *PrimarySlot(); }

AdNetwork& Advertising::Secondary() { return *SecondarySlot(); }

void Advertising::Install(std::unique_ptr<AdNetwork> primary,
                          std::unique_ptr<AdNetwork> secondary) {
  PrimarySlot() = primary ? std::move(primary) : std::make_unique<DesktopAdNetwork>("primary");
  SecondarySlot() =
      secondary ? std::move(secondary) : std::make_unique<DesktopAdNetwork>("secondary");
}

void Advertising::Reset() { Install(nullptr, nullptr); }

}  // namespace engine
