#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "profile/Catalogue.h"
#include "profile/PlayerAvatar.h"

// The avatar catalogue (assets/data/avatars.json): the pictures a player picks from, plus the
// one both players wear in pass-and-play and the computer's.
class AvatarsList {
 public:
  using Entries = Catalogue<AvatarsList, PlayerAvatar, &PlayerAvatar::avatarId>;

  static constexpr const char* DataFile = "data/avatars.json";

  std::string collectionName;
  std::vector<PlayerAvatar> avatars;
  PlayerAvatar defaultAvatar;
  PlayerAvatar botAvatar;

  const std::string& CollectionName() const { return collectionName; }
  const std::vector<PlayerAvatar>& Avatars() const { return avatars; }
  const PlayerAvatar& DefaultAvatar() const { return defaultAvatar; }
  const PlayerAvatar& BotAvatar() const { return botAvatar; }

  int32_t GetAvatarIndex(const std::string& id) const;
  std::optional<PlayerAvatar> GetAvatar(const std::string& id) const;

  static AvatarsList Read(engine::FieldReader& data);
  // None when the file is missing or has any fault (each is logged; see Catalogue).
  static std::optional<AvatarsList> Load(const std::string& relative = DataFile) {
    return Entries::Load(relative);
  }
  static std::optional<AvatarsList> FromData(const engine::DataValue& data,
                                             const std::string& file = DataFile) {
    return Entries::FromData(data, file);
  }
};
