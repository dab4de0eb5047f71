#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "profile/CuesList.h"

class CueShopItem;
class ShopUI;

// The cue shop page: one entry per cue of the catalogue, in its order, and the buying and
// selecting of cues.
class CuesShopUI : public engine::Component {
 public:
  // Set in the scene.
  engine::Template cueItemPrefab;
  engine::Ref<engine::SceneObject> cuesHolder;
  CuesList cuesList;
  // Found in the scene when the component is created.
  engine::Ref<ShopUI> shopUI;
  std::vector<CueStats> cues;
  std::vector<engine::Ref<CueShopItem>> cueUIHandlers;

  void OnCreate() override;
  void OnStart() override;

  void LoadCues();
  void UpdateCuesBuyOptions();
  void UpdateCuesSelectOptions();
  void BuyCue(const std::string& cueId);
  void SelectCue(const std::string& cueId);
};
