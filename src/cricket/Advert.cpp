/*
 * Chooses between two ad networks: the primary's interstitial goes first, and the secondary's
 * "default" video is the fallback.
 */
#include "cricket/Advert.h"

#include "platform/ads/AdNetwork.h"
#include "platform/ads/Advertising.h"

namespace cricket {

bool IsAdvertReady() {
  return engine::Advertising::Primary().IsInterstitialReady() ||
         engine::Advertising::Secondary().IsVideoReady("default");
}

void ShowAdvert() {
  engine::AdNetwork& primary = engine::Advertising::Primary();
  if (primary.IsInterstitialReady()) {
    primary.ShowInterstitial();
    // Asked for straight after showing, so that a later break can find one ready.
    primary.LoadInterstitial();
    return;
  }
  engine::AdNetwork& video = engine::Advertising::Secondary();
  if (video.IsVideoReady("default")) video.ShowVideo("default");
}

}  // namespace cricket
