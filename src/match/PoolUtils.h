#pragma once

#include "platform/core/Random.h"

#include <algorithm>
#include <vector>

// Small list helpers of the match.
class PoolUtils {
 public:
  // A new list holding the elements of `list` in uniformly random order; `list` is unchanged.
  template <class T>
  static bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
  }

  template <class T>
  static std::vector<T> Shuffle(const std::vector<T>& list) {
    std::vector<T> remaining = list;
    std::vector<T> result;
    result.reserve(list.size());
    while (!remaining.empty()) {
      const int index = engine::Random::Range(0, static_cast<int>(remaining.size()));
      result.push_back(remaining[static_cast<std::size_t>(index)]);
      remaining.erase(remaining.begin() + index);
    }
    return result;
  }
};
