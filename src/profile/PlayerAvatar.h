#pragma once

#include <string>

#include "platform/data/FieldReader.h"

// One picture a player can wear on the panels and the menus. Avatars are free: nothing
// charges the price.
class PlayerAvatar {
 public:
  std::string avatarId;
  std::string avatarName;
  std::string avatarSprite;  // picture under assets/art, for engine::Art::Load ("avatars/fox.svg")
  float price = 0.0f;

  const std::string& AvatarId() const { return avatarId; }
  const std::string& AvatarName() const { return avatarName; }
  const std::string& AvatarSprite() const { return avatarSprite; }
  float Price() const { return price; }

  // Every key by name; see engine::FieldReader.
  static PlayerAvatar Read(engine::FieldReader& data);
};
