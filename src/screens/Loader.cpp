#include "screens/Loader.h"

#include "platform/core/LaunchOptions.h"
#include "platform/core/Scene.h"
#include "profile/PlayerInfo.h"
#include "screens/AdsManager.h"
#include "screens/AudioManager.h"
#include "screens/PoolSceneManager.h"
#include "screens/PopupManager.h"
#include "screens/Startup.h"

// The network connection manager, the match finder and the store-link service come with their
// own subsystems; their templates stay empty until then.
engine::Template Loader::Prefab() {
  return {"Loader", [](engine::SceneObject& root) {
            Loader& loader = root.AddComponent<Loader>();
            loader.sceneManagerPrefab = PoolSceneManager::Prefab();
            loader.audioManagerPrefab = AudioManager::Prefab();
            loader.playerInfoPrefab = PlayerInfo::Prefab();
            loader.popupManagerPrefab = PopupManager::Prefab();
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
  Provide(appStoreManager, Exists(appStoreManager));
  Provide(adsManager, AdsManager::Instance() != nullptr);
  // Before the scene's own components are created, so that they all see the player's profile.
  if (firstScene && StartedHereDirectly()) Startup::ProvideFirstProfile();
}

// Asked for on the command line (--scene), and not the launch scene (the first of the build's
// list, where the game opens), whose start-up makes the first profile itself and then opens the
// profile editor. The loader comes first in its scene, before the start-up is there to be seen.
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
