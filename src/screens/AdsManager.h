#pragma once

#include "platform/core/Engine.h"
#include "platform/core/SingletonComponent.h"

// The advertising service. Menus and matches ask it for adverts; the networks behind it decide
// whether one is ready (on the desktop none ever is, so the game shows no adverts).
class AdsManager : public engine::SingletonComponent<AdsManager> {
 public:
  static engine::Template Prefab();

  void OnCreate() override;

  // The advert request many buttons make before they act: the primary network's interstitial
  // when it has one loaded (then the next one is requested), else the secondary network's
  // default video when ready, else nothing. It never waits for the advert to close and does
  // not look at the no-ads purchase.
  static void InterstitialStep();
  // Whether InterstitialStep would show anything now.
  static bool IsAdvertReady();

  // The video offered when a local match ends; a player who bought no-ads is never offered one.
  void ShowEndOfMatchVideo();
};
