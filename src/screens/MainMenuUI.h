#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "players/AiLevel.h"
#include "profile/AvatarsList.h"
#include "profile/PlayerAvatar.h"

namespace engine {
class Image;
class ScrollRect;
class Sprite;
class Text;
}  // namespace engine

// The main menu: the profile picture and button, the shop, the sound switch, the row of match
// options and the link to the maker's other games.
class MainMenuUI : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<engine::Image> profileImg;
  engine::Ref<engine::Image> soundBtnImg;
  std::shared_ptr<engine::Sprite> soundOnSprite;
  std::shared_ptr<engine::Sprite> soundOffSprite;
  engine::Ref<engine::ScrollRect> optionsScrollRect;
  AvatarsList avatarsList;
  std::vector<PlayerAvatar> avatars;  // taken from the catalogue when the component is created
  engine::Ref<engine::SceneObject> LoadingPanel;
  engine::Ref<engine::SceneObject> AwardedCoins;
  engine::Ref<engine::SceneObject> Loginpanel;
  engine::Ref<engine::SceneObject> Menu;
  // The player's name beside the picture.
  engine::Ref<engine::Text> profileNameTxt;
  // The level choices on the VS COMPUTER card, in AllAiLevels order; the chosen one is lit.
  std::vector<engine::Ref<engine::Image>> aiLevelChoices;
  std::shared_ptr<engine::Sprite> aiLevelChosenSprite;
  std::shared_ptr<engine::Sprite> aiLevelOtherSprite;
  // Where MoreGames sends the player: the store's search for the maker's games.
  std::string moreGamesUrl;

  static constexpr float MATCH_LOADING_SECONDS = 5.0f;

  void OnCreate() override;
  void OnStart() override;

  void UpdateProfileImg();
  void UpdateProfileName();
  void UpdateSoundBtn();
  // 0: the options row's left end, 1: its right end.
  void ScrollOptionsTo(float value);

  void ProfileBtn_OnClick();
  void ShopBtn_OnClick();
  void SoundBtn_OnClick();
  void OnlineMatchBtn_OnClick();
  void LanMatchBtn_OnClick();
  void BotMatchBtn_OnClick();
  // A level chosen on the VS COMPUTER card, remembered for the matches against the computer.
  void AiLevelBtn_OnClick(AiLevel level);
  void UpdateAiLevelChoices();
  void PassNPlayBtn_OnClick();
  void LoadingFalse();
  void LoadingFalse0();
  void MoreGamesBtn_OnClick();
  void MoreGames();
  // The loading panel's way back: the matches waiting behind it are called off.
  void CancelLoading();

 private:
  void ShowLoadingThen(void (MainMenuUI::*next)());

  std::vector<engine::ScheduleId> loadingCalls;
};
