#pragma once
#include <array>

#include "cricket/BracketUI.h"

namespace cricket {

/// The bracket display between knock-out games.
struct UIStuff {
  BracketUI finalBracket;
  std::array<BracketUI, 2> semiFinalBrackets;
  std::array<BracketUI, 4> quarterFinalBrackets;
};

}  // namespace cricket
