#pragma once
// Small helpers the cricket game is written with: list picks, component look-ups, colour and
// float comparisons that forgive rounding.
#include <algorithm>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"

namespace engine {

/// A uniformly chosen element of `list` (from the game's random stream); none when it is empty.
template <class T>
const T* RandomElement(const std::vector<T>& list) {
  if (list.empty()) return nullptr;
  return &list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

/// `list` in its order, less every element equal to one of `removed`.
template <class T>
std::vector<T> Without(const std::vector<T>& list, const std::vector<T>& removed) {
  std::vector<T> out;
  for (const T& item : list)
    if (std::find(removed.begin(), removed.end(), item) == removed.end()) out.push_back(item);
  return out;
}

/// The object's component of type T, added first when it has none.
template <class T>
T& GetOrAddComponent(SceneObject& object) {
  if (T* existing = object.GetComponent<T>()) return *existing;
  return object.AddComponent<T>();
}

/// The grey of the same brightness, alpha kept.
Color Desaturated(const Color& c);

/// Equal but for rounding: closer than a millionth of the larger magnitude (or than a few of the
/// smallest floats, near zero).
bool Approximately(float a, float b);

/// Whether `v` lies between `a` and `b` (either may be the smaller), both ends included, an end
/// counting as reached when `v` is approximately equal to it.
bool InRangeInclusive(float v, float a, float b);

}  // namespace engine
