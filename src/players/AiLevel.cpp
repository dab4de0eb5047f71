/*
 * Turns computer levels into text and back, and settles which level a player's turns use. Names
 * from the command line and the store pass through one parser, which matches them exactly. An
 * empty or unknown name gives way to the next source, ending at beginner.
 */
#include "players/AiLevel.h"

#include "platform/core/LaunchOptions.h"
#include "players/Player_AI.h"
#include "profile/Prefs.h"

#include <array>

namespace {

AiLevel FromOption(const std::string& name, AiLevel otherwise) {
  return name.empty() ? otherwise : ParseAiLevel(name).value_or(otherwise);
}

}  // namespace

const std::string& NameOf(AiLevel level) {
  static const std::array<std::string, 3> names = {"beginner", "club", "pro"};
  // The enum's value is the index, so this array must keep the enum's order.
  return names[static_cast<std::size_t>(level)];
}

const std::string& CaptionOf(AiLevel level) {
  static const std::array<std::string, 3> captions = {"BEGINNER", "CLUB", "PRO"};
  return captions[static_cast<std::size_t>(level)];
}

std::optional<AiLevel> ParseAiLevel(const std::string& name) {
  for (AiLevel level : AllAiLevels())
    if (NameOf(level) == name) return level;
  return std::nullopt;
}

const std::vector<AiLevel>& AllAiLevels() {
  static const std::vector<AiLevel> levels = {AiLevel::BEGINNER, AiLevel::CLUB, AiLevel::PRO};
  return levels;
}

std::string AiLevelNames() {
  std::string names;
  for (AiLevel level : AllAiLevels()) names += (names.empty() ? "" : ", ") + NameOf(level);
  return names;
}

AiLevel ChosenAiLevel() {
  return ParseAiLevel(Prefs::AiLevel()).value_or(AiLevel::BEGINNER);
}

void SetChosenAiLevel(AiLevel level) {
  // Saved by name, so reordering the enum does not change what a stored choice means.
  Prefs::SetAiLevel(NameOf(level));
}

AiLevel AiLevelFor(const Player& player) {
  const engine::LaunchOptions& options = engine::LaunchOptions::Current();
  const AiLevel opponent = FromOption(options.aiLevel, ChosenAiLevel());
  // The computer opponent is player 2 of a local match; any other side the computer plays
  // (player 1 of an autoplay match, this device's player in a networked one) is this device's.
  const bool opponentSeat = dynamic_cast<const Player_AI*>(&player) &&
                            !(options.autoplay && player.playerId() == "1");
  // Under autoplay, player "1" comes here even as a Player_AI; without a usable autoplay level it
  // plays at the opponent's.
  if (options.autoplay && !opponentSeat) return FromOption(options.autoplayLevel, opponent);
  return opponent;
}
