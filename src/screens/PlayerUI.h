#pragma once

#include "match/PlayerPanel.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine
class DimmableGraphic;
class Timer;

// One player's panel: name, avatar, shot timer and the row of the balls still to pocket.
// A panel starts dimmed; the match undims the panel of the player who has the turn.
class PlayerUI : public PlayerPanel {
 public:
  // Set in the scene.
  engine::Ref<engine::Text> nameTxt;
  engine::Ref<engine::Image> avatarImg;
  engine::Ref<Timer> timer;
  std::vector<engine::Ref<engine::Image>> ballImages;
  // Collected from the panel when the component is created, unless the scene gave a list.
  std::vector<engine::Ref<DimmableGraphic>> dimmableObjects;

  void OnCreate() override;
  void OnStart() override;

  void SetNameTxt(const std::string& txt) override;
  void SetAvatar(std::shared_ptr<engine::Sprite> avatar) override;
  void SetProfileUI(const std::string& name, std::shared_ptr<engine::Sprite> avatar);
  void DimUI() override;
  void UnDimUI() override;
  ShotClock* ShotTimer() const override;
  const std::vector<engine::Ref<engine::Image>>& BallImages() const override { return ballImages; }
  bool IsDimmed() const { return dimmed; }

 private:
  void FindDimmableObjects();

  bool dimmed = false;
};
