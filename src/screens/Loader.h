#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

// Makes sure every shared service exists, whichever scene the game starts in: each template
// is instantiated when its service has no instance yet. An empty template is skipped. When the
// game was started straight in a scene other than the launch scene, the first loader also
// gives an empty profile the first profile the launch scene would have made.
class Loader : public engine::Component {
 public:
  engine::Template sceneManagerPrefab;
  engine::Template networkManagerPrefab;
  engine::Template gameFinderPrefab;
  engine::Template audioManagerPrefab;
  engine::Template playerInfoPrefab;
  engine::Template popupManagerPrefab;
  engine::Template appStoreManager;
  engine::Template adsManager;

  // The loader every scene of the pool game starts with, its service templates set.
  static engine::Template Prefab();
  // The networked game's services sit above the screens; the build gives their templates here.
  static inline engine::Template networkManagerTemplate;
  static inline engine::Template gameFinderTemplate;

  void OnCreate() override;

 private:
  static void Provide(const engine::Template& prefab, bool present);
  static bool StartedHereDirectly();
  static void StartPurchasing();
  // For services that are reached by name: a live object made from the template.
  static bool Exists(const engine::Template& prefab);
};
