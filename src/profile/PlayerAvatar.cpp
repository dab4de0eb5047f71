#include "profile/PlayerAvatar.h"

PlayerAvatar PlayerAvatar::FromData(const engine::DataValue& data) {
  PlayerAvatar avatar;
  avatar.avatarId = data.GetString("avatarId");
  avatar.avatarName = data.GetString("avatarName");
  avatar.avatarSprite = data.GetString("avatarSprite");
  avatar.price = data.GetFloat("price");
  return avatar;
}
