/*
 * Colour and float helpers that hold no state; the range test leans on the approximate comparison
 * at its ends.
 */
#include "platform/core/Toolkit.h"

#include <cmath>
#include <limits>

namespace engine {

Color Desaturated(const Color& c) {
  const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  return Color(grey, grey, grey, c.a);
}

bool Approximately(float a, float b) {
  // The denormal floor keeps the tolerance above zero when both values are 0, which the strict
  // less-than needs.
  const float tolerance = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                   8.0f * std::numeric_limits<float>::denorm_min());
  return std::fabs(b - a) < tolerance;
}

bool InRangeInclusive(float v, float a, float b) {
  const float lo = std::min(a, b), hi = std::max(a, b);
  if (Approximately(v, lo) || Approximately(v, hi)) return true;
  return v >= lo && v <= hi;
}

}  // namespace engine
