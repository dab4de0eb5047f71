#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/data/JsonData.h"

class PlayerInfo;

// The first step of every launch: a first launch gets a new profile and goes on to the profile
// editor; any later launch opens the main menu.
class Startup : public engine::Component {
 public:
  // Set in the launch scene (from assets/data/startup.json); the ids name catalogue entries.
  // Until then, and whenever that file is unusable, the values the shipped file gives, so a
  // first profile never starts with no coins and no cue, table or avatar.
  float initialCoinBalance = 1000.0f;
  std::string defaultAvatarId = "avatar_player";
  std::string defaultCueId = "cue_club";
  std::string defaultTableId = "table_classic";

  static constexpr const char* DataFile = "data/startup.json";
  // The values of the launch scene, read from DataFile strictly: every key there with its type,
  // a balance >= 0 and ids that are not empty. A file that is missing, not JSON or has any such
  // problem is logged as an error, and the built-in values above are kept whole.
  void LoadSettings();
  // The same for a file's text; `file` names it in the messages. Answers whether it was used.
  bool ApplySettings(const std::string& text, const std::string& file);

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
  bool Use(const engine::DataDocument& document, const std::string& file);
  // Logs each id no catalogue of `profile` holds; true when there is none.
  bool NamesCatalogueEntries(const PlayerInfo& profile, const std::string& file) const;
  engine::Sequence StartCo();
};
