#pragma once
#include <string>
#include <vector>

#include "cricket/Player1.h"
#include "platform/core/Math.h"

namespace cricket {

/// A side: its names, how likely it is to come through its pool (percent), its kit and players.
struct Team {
  std::string name;
  std::string shortName;
  int skill = 0;
  engine::Color jersey = engine::Color::Clear();
  engine::Color sleeve = engine::Color::Clear();  ///< alpha 0: not given yet
  engine::Color skin = engine::Color::Clear();
  std::vector<Player1> players;
};

}  // namespace cricket
