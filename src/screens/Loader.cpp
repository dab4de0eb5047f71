#include "screens/Loader.h"

#include "platform/core/Scene.h"
#include "profile/PlayerInfo.h"
#include "screens/AdsManager.h"
#include "screens/AudioManager.h"
#include "screens/PoolSceneManager.h"
#include "screens/PopupManager.h"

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
  Provide(playerInfoPrefab, PlayerInfo::Instance() != nullptr);
  Provide(popupManagerPrefab, PopupManager::Instance() != nullptr);
  Provide(appStoreManager, Exists(appStoreManager));
  Provide(adsManager, AdsManager::Instance() != nullptr);
}

void Loader::Provide(const engine::Template& prefab, bool present) {
  if (prefab && !present) engine::Instantiate(prefab);
}

bool Loader::Exists(const engine::Template& prefab) { return prefab && engine::Find(prefab.name) != nullptr; }
