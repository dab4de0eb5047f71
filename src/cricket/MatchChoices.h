#pragma once
// What the player chose on the cricket menu's PLAY panel, kept in the preference store between
// launches: the pitch, the difficulty and the length of the innings. Each choice is an index into
// its carousel's pictures (pitch: GREEN TOP, FLAT DECK, DUSTY TURNER; difficulty: EASY, MEDIUM,
// HARD; overs: 2, 4, 6). A stored value outside its list reads as the default.
#include <vector>

namespace cricket {

struct MatchChoices {
  static constexpr const char* PITCH_KEY = "CricketPitch";
  static constexpr const char* DIFFICULTY_KEY = "CricketDifficulty";
  static constexpr const char* OVERS_KEY = "CricketOvers";
  static constexpr int CHOICES = 3;  ///< pictures in each carousel

  /// The defaults play as the game always has: four overs at the authored timing.
  int pitch = 0;
  int difficulty = 1;
  int overs = 1;

  static MatchChoices Load();
  void Save() const;

  /// Overs of an innings: 2, 4 or 6.
  int Overs() const;
  /// How wide a good hit's timing windows are against the authored ones: wider on EASY,
  /// narrower on HARD.
  float GoodHitWidth() const;
  /// Targets set for four overs, for an innings of the chosen overs.
  std::vector<int> Targets(const std::vector<int>& fourOverTargets) const;
};

}  // namespace cricket
