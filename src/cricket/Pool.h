#pragma once
#include <vector>

namespace cricket {

/// A pool of the tournament: its team indices and, once drawn, its qualifiers in seeding order.
struct Pool {
  std::vector<int> teams;
  std::vector<int> winners;
};

}  // namespace cricket
