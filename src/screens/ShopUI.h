#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

// The shop scene's frame: its tab pages (cues, tables, the coin store) with their tab buttons,
// Next and Previous, Close, and the not-enough-coins pop-up both item lists share.
class ShopUI : public engine::Component {
 public:
  // Set in the scene.
  std::vector<engine::Ref<engine::SceneObject>> tabs;  // in tab order; tab 3 is the coin store
  std::vector<engine::Ref<engine::Image>> tabBtnImages;
  std::shared_ptr<engine::Sprite> tabSpriteActive;
  std::shared_ptr<engine::Sprite> tabSpriteInactive;
  std::string insufficientCoinsHeading;
  std::string insufficientCoinsMsg;
  int selectedTabIdx = 0;

  static constexpr int COINS_TAB = 3;

  void OnStart() override;

  // Tabs are numbered from 1; a number without a page changes nothing.
  void ActivateTab(int tabNumber);
  void Tab_OnClick(int tabNumber);
  void NextBtn_OnClick();
  void PreviousBtn_OnClick();
  int GetNextTabIdx() const;
  int GetPreviousTabIdx() const;
  void OpenCoinsTab();
  void CloseBtn_OnClick();
  void backads();

  // Both lists pay the same way: a balance of at least `price` pays it and answers true;
  // otherwise the not-enough-coins pop-up offers the coin store and nothing is stored.
  bool Pay(float price);

  // The next shop scene to open opens on this tab instead of the first (the hub's coin shop).
  // Taken by that scene when it starts.
  static void OpenNextOnTab(int tabNumber);

 private:
  void ShowInsufficientCoinsPopup(float price, float balance);
  static inline int nextOpeningTab = 1;
};
