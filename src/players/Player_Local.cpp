/*
 * Sets a human player up at match start and opens and closes the shot controls around each turn.
 * Start-up joins the match first, then settles name and avatar by mode before the panel shows
 * them.
 */
#include "players/Player_Local.h"

#include "match/PoolManager_Local.h"
#include "players/CueController.h"
#include "players/InputManager.h"
#include "players/Slider.h"
#include "profile/PlayerInfo.h"
#include "players/PlayerDisplay.h"

void Player_Local::OnStart() {
  Player::OnStart();
  JoinMatch();

  PlayerInfo* profile = PlayerInfo::Instance();
  std::shared_ptr<engine::Sprite> avatar;
  // Pass-and-play needs no profile for its numbered name; against the computer, a missing profile
  // leaves name and avatar unset here.
  if (!PoolManager_Local::isAgainstAI) {
    NetworkplayerName("PLAYER " + playerId());
    if (profile) avatar = AvatarSprite(profile->DefaultAvatar());
  } else if (profile) {
    NetworkplayerName(profile->PlayerName());
    if (auto selected = profile->SelectedAvatar()) avatar = AvatarSprite(*selected);
  }
  ShowOnPanel(std::move(avatar));
  CreateCue();
}

void Player_Local::TakeTurn() {
  if (CueController()) CueController()->Activate();
  if (inputManager) inputManager->Unlock();
}

void Player_Local::EndTurn(bool timeFoul) {
  Player::EndTurn(timeFoul);
  if (inputManager) inputManager->Lock();
  if (gameUI && gameUI->cueSlider) gameUI->cueSlider->ResetSlider();
}
