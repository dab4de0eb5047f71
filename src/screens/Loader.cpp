#include "screens/Loader.h"

#include "platform/core/LaunchOptions.h"
#include "platform/core/Scene.h"
#include "profile/IAPManager.h"
#include "profile/PlayerInfo.h"
#include "screens/AdsManager.h"
#include "screens/AppStoreManager.h"
#include "screens/AudioManager.h"
#include "screens/PoolSceneManager.h"
#include "screens/PopupManager.h"
#include "screens/PurchaseConfirmation.h"
#include "screens/Startup.h"

engine::Template Loader::Prefab() {
  return {"Loader", [](engine::SceneObject& root) {
            Loader& loader = root.AddComponent<Loader>();
            loader.sceneManagerPrefab = PoolSceneManager::Prefab();
            loader.networkManagerPrefab = networkManagerTemplate;
            loader.gameFinderPrefab = gameFinderTemplate;
            loader.audioManagerPrefab = AudioManager::Prefab();
            loader.playerInfoPrefab = PlayerInfo::Prefab();
            loader.popupManagerPrefab = PopupManager::Prefab();
            loader.appStoreManager = AppStoreManager::Prefab();
            loader.adsManager = AdsManager::Prefab();
          }};
}

void Loader::OnCreate() {
  Provide(sceneManagerPrefab, PoolSceneManager::Instance() != nullptr);
  Provide(networkManagerPrefab, Exists(networkManagerPrefab));
  Provide(gameFinderPrefab, Exists(gameFinderPrefab));
  Provide(audioManagerPrefab, AudioManager::Instance() != nullptr);
  const bool firstScene = PlayerInfo::Instance() == nullptr;
  Provide(playerInfoPrefab, !firstScene);
  Provide(popupManagerPrefab, PopupManager::Instance() != nullptr);
  Provide(appStoreManager, AppStoreManager::Instance() != nullptr);
  Provide(adsManager, AdsManager::Instance() != nullptr);
  // Before the scene's own components are created, so that they all see the player's profile.
  if (firstScene && StartedHereDirectly()) Startup::ProvideFirstProfile();
  StartPurchasing();
}

// Asked for on the command line (--scene), and not the launch scene (the first of the build's
// list, where the game opens), whose start-up makes the first profile itself and then opens the
// profile editor. The loader comes first in its scene, before the start-up is there to be seen.
// At launch, whatever the first screen: a payment the game was closed on is credited now.
void Loader::StartPurchasing() {
  if (IAPManager::HasStarted()) return;
  PurchaseConfirmation::InstallIntoSandbox();
  IAPManager::StartPurchasing(InAppProductsList::Load().value_or(InAppProductsList{}));
}

bool Loader::StartedHereDirectly() {
  return !engine::LaunchOptions::Current().scene.empty() &&
         engine::SceneManager::ActiveSceneIndex() != 0;
}

void Loader::Provide(const engine::Template& prefab, bool present) {
  if (prefab && !present) engine::Instantiate(prefab);
}

bool Loader::Exists(const engine::Template& prefab) {
  return prefab && engine::Find(prefab.name) != nullptr;
}
