#pragma once
#include <string>

namespace cricket {

/// A cricketer of a team, in batting order.
struct Player1 {
  std::string name;
  bool isOut = false;
};

}  // namespace cricket
