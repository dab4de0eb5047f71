/*
 * Reads the avatar catalogue and looks avatars up by exact id through the shared Catalogue
 * helpers.
 */
#include "profile/AvatarsList.h"

int32_t AvatarsList::GetAvatarIndex(const std::string& id) const {
  return Entries::IndexOf(avatars, id);
}

// Searches the avatars list alone, so defaultAvatar and botAvatar are found only if they are
// listed there too.
std::optional<PlayerAvatar> AvatarsList::GetAvatar(const std::string& id) const {
  return Entries::Find(avatars, id);
}

AvatarsList AvatarsList::Read(engine::FieldReader& data) {
  AvatarsList list;
  list.collectionName = data.String("collectionName");
  list.avatars = Entries::ReadEntries(data, "avatars", "avatarId");
  data.Object("defaultAvatar", [&](engine::FieldReader& avatar) {
    list.defaultAvatar = PlayerAvatar::Read(avatar);
  });
  data.Object("botAvatar",
              [&](engine::FieldReader& avatar) { list.botAvatar = PlayerAvatar::Read(avatar); });
  return list;
}
