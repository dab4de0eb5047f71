#pragma once

#include <string>

// How names and coin amounts are written wherever the game shows them.
class Formatter {
 public:
  static constexpr int NAME_MAX_LENGTH = 20;

  // The name itself, or its first NAME_MAX_LENGTH characters when it is longer.
  static std::string FormatName(const std::string& name);

  // Coin amounts, abbreviated with K, M and B above 9,999, 999,999 and 1,000,000,000.
  static std::string FormatCash(float amount);
  // An amount written out whole, its thousands grouped: 5000 gives "5,000", 2.5 gives "2.5".
  static std::string FormatAmount(float amount);
};
