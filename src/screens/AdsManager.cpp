/*
 * Passes advert requests to two ad networks, trying the primary one first and the secondary one
 * only when the primary has no interstitial loaded. The interstitial calls are static and work
 * without a service object, while the end-of-match video is asked of an instance and comes from
 * the primary network alone.
 */
#include "screens/AdsManager.h"

#include "platform/ads/Advertising.h"
#include "profile/Prefs.h"

namespace {
constexpr const char* DEFAULT_PLACEMENT = "default";
constexpr const char* END_OF_MATCH_PLACEMENT = "endOfMatch";
}  // namespace

engine::Template AdsManager::Prefab() {
  return {"AdsManager", [](engine::SceneObject& root) { root.AddComponent<AdsManager>(); }};
}

void AdsManager::OnCreate() {
  SingletonComponent<AdsManager>::OnCreate();
  // A copy that did not become the registered instance is left to go with its scene, so scene
  // changes do not pile up persistent copies.
  if (IsRegisteredInstance()) sceneObject().MarkPersistent();
}

void AdsManager::InterstitialStep() {
  engine::AdNetwork& primary = engine::Advertising::Primary();
  if (primary.IsInterstitialReady()) {
    primary.ShowInterstitial();
    primary.LoadInterstitial();
    return;
  }
  engine::AdNetwork& secondary = engine::Advertising::Secondary();
  if (secondary.IsVideoReady(DEFAULT_PLACEMENT)) secondary.ShowVideo(DEFAULT_PLACEMENT);
}

bool AdsManager::IsAdvertReady() {
  return engine::Advertising::Primary().IsInterstitialReady() ||
         engine::Advertising::Secondary().IsVideoReady(DEFAULT_PLACEMENT);
}

void AdsManager::ShowEndOfMatchVideo() {
  if (Prefs::IsNoAdsPurchased()) return;
  engine::AdNetwork& primary = engine::Advertising::Primary();
  if (primary.IsVideoReady(END_OF_MATCH_PLACEMENT)) primary.ShowVideo(END_OF_MATCH_PLACEMENT);
}
