#include "profile/AvatarsList.h"

#include "platform/core/Log.h"

int32_t AvatarsList::GetAvatarIndex(const std::string& id) const {
  for (size_t i = 0; i < avatars.size(); ++i)
    if (avatars[i].avatarId == id) return static_cast<int32_t>(i);
  return -1;
}

std::optional<PlayerAvatar> AvatarsList::GetAvatar(const std::string& id) const {
  int32_t index = GetAvatarIndex(id);
  if (index < 0) return std::nullopt;
  return avatars[static_cast<size_t>(index)];
}

AvatarsList AvatarsList::FromData(const engine::DataValue& data) {
  AvatarsList list;
  list.collectionName = data.GetString("collectionName");
  for (const auto& entry : data["avatars"].Items())
    list.avatars.push_back(PlayerAvatar::FromData(entry));
  list.defaultAvatar = PlayerAvatar::FromData(data["defaultAvatar"]);
  list.botAvatar = PlayerAvatar::FromData(data["botAvatar"]);
  return list;
}

std::optional<AvatarsList> AvatarsList::Load(const std::string& relative) {
  auto document = engine::LoadAssetData(relative);
  if (!document) {
    engine::Log::Error("the avatar catalogue cannot be read: " + document.error);
    return std::nullopt;
  }
  return FromData(*document.root);
}
