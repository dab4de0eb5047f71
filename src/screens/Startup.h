#pragma once

#include <string>

#include "platform/core/Component.h"

class PlayerInfo;

// The first step of every launch: a first launch gets a new profile and goes on to the profile
// editor; any later launch opens the main menu.
class Startup : public engine::Component {
 public:
  // Set in the launch scene (from assets/data/startup.json); the ids name catalogue entries.
  float initialCoinBalance = 0.0f;
  std::string defaultAvatarId;
  std::string defaultCueId;
  std::string defaultTableId;

  static constexpr const char* DataFile = "data/startup.json";
  // The values of the launch scene, read from DataFile (unchanged where it says nothing).
  void LoadSettings();

  // "PLAYER " and a number from 0 to 10,000,000.
  static std::string NewPlayerName();

  // The first profile of a first launch, from these values; where the player goes next is the
  // caller's business.
  void CreateFirstProfile(PlayerInfo& profile) const;
  // For a game started straight in another scene, which has no start-up of its own: an empty
  // profile gets the first profile with the launch scene's values, and the player stays where
  // they are. Answers whether a profile was made.
  static bool ProvideFirstProfile();

  void OnStart() override;

 private:
  engine::Sequence StartCo();
};
