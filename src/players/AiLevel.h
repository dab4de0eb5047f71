#pragma once

#include <optional>
#include <string>
#include <vector>

class Player;

// How well the computer plays. A beginner sweeps its cue until the line looks good and strikes
// at a random power; a club player and a pro try their shots on a copy of the table first, the
// pro with a larger search, safeties and a steadier arm.
enum class AiLevel { BEGINNER, CLUB, PRO };

// The names the menu, the store and the command line use: "beginner", "club", "pro".
const std::string& NameOf(AiLevel level);
// The level as the menu and the match panel show it: "BEGINNER", "CLUB", "PRO".
const std::string& CaptionOf(AiLevel level);
std::optional<AiLevel> ParseAiLevel(const std::string& name);
const std::vector<AiLevel>& AllAiLevels();
// "beginner, club, pro", for a message that lists them.
std::string AiLevelNames();

// The level chosen on the menu (remembered in the store); a new profile starts as a beginner.
AiLevel ChosenAiLevel();
void SetChosenAiLevel(AiLevel level);

// The level the computer plays `player`'s turns at: the computer opponent plays at the level
// chosen (the command line's --ai-level over the store's); under --autoplay, the side that
// stands in for this device's player plays at --autoplay-level (by default the same).
AiLevel AiLevelFor(const Player& player);
