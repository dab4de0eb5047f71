#pragma once
#include <string>
#include <vector>

#include "cricket/Team.h"
#include "platform/core/Component.h"

namespace cricket {

/// The teams of the cricket game, read from the team file when the component is made.
///
/// The file is lines of text. A line beginning with "#" starts a team: the rest is its name, or
/// "name/short name"; without a short name the first three letters of the name, in capitals,
/// serve. Then, in this order of tests, a line containing "Skill-" gives the skill (percent), one
/// containing "Sleeve-", "Skin-" or "Jersey-" a colour as three numbers 0-255 ("Jersey-255,0,0"),
/// the jersey colouring the sleeve too until a sleeve is given, and a line containing "." a
/// player (from the character before the first "." to the end). Other lines are ignored.
class TeamData : public engine::Component {
 public:
  /// What the game needs of the file besides its format.
  struct Needs {
    int teams = 14;       ///< the two pools of seven name team indices 0..13
    int minPlayers = 2;   ///< an innings needs two batters
    int maxPlayers = 11;  ///< the rows of the batting card
  };
  /// The teams, or the first thing wrong with the file, naming its line.
  struct Result {
    std::vector<Team> teams;
    std::string error;  ///< empty when the file is good
    bool ok() const { return error.empty(); }
  };

  static inline TeamData* single = nullptr;
  std::string readFrom = "data/teams.txt";  ///< under assets/
  Needs needs;
  std::vector<Team> teams;
  std::string error;  ///< why the file could not be used; empty when it was read

  static Result Parse(const std::string& text, const Needs& needs);

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace cricket
