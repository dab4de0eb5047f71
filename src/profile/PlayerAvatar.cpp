/*
 * Copies the four keys of one avatar entry into a PlayerAvatar, with no range checks here.
 */
#include "profile/PlayerAvatar.h"

PlayerAvatar PlayerAvatar::Read(engine::FieldReader& data) {
  PlayerAvatar avatar;
  avatar.avatarId = data.String("avatarId");
  avatar.avatarName = data.String("avatarName");
  avatar.avatarSprite = data.String("avatarSprite");
  avatar.price = data.Float("price");
  return avatar;
}
