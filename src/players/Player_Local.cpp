/*
 * Starts a human player on this device: joins the match, picks a name and avatar by mode, then
 * makes the cue.
 */
#include "players/Player_Local.h"

#include "match/PoolManager_Local.h"
#include "players/CueController.h"
#include "profile/PlayerInfo.h"

void Player_Local::OnStart() {
  Player::OnStart();
  JoinMatch();

  PlayerInfo* profile = PlayerInfo::Instance();
  std::shared_ptr<engine::Sprite> avatar;
  if (!PoolManager_Local::isAgainstAI) {
    NetworkplayerName("PLAYER " + playerId());
    if (profile) avatar = AvatarSprite(profile->DefaultAvatar());
  } else if (profile) {
    // Against the computer the human plays under the profile's own identity.
    NetworkplayerName(profile->PlayerName());
    if (auto selected = profile->SelectedAvatar()) avatar = AvatarSprite(*selected);
  }
  ShowOnPanel(std::move(avatar));
  CreateCue();
}
