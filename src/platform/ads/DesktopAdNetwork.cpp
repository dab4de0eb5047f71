#include "platform/ads/DesktopAdNetwork.h"

#include "platform/core/Log.h"

namespace engine {

bool DesktopAdNetwork::IsInterstitialReady() const {
  ++readyQueries_;
  return false;
}

// Nothing is ever ready, so a show request is a caller that skipped the readiness check.
void DesktopAdNetwork::ShowInterstitial() {
  Log::Debug(Str(name_, ": no interstitial to show on the desktop"));
}

void DesktopAdNetwork::LoadInterstitial() {}

bool DesktopAdNetwork::IsVideoReady(std::string_view) const {
  ++readyQueries_;
  return false;
}

void DesktopAdNetwork::ShowVideo(std::string_view placement) {
  Log::Debug(Str(name_, ": no '", placement, "' video to show on the desktop"));
}

}  // namespace engine
