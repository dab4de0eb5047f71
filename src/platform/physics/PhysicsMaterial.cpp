/*
 * The larger of the two mode values decides, so swapping the materials gives the same result: 0.4
 * and 0.8 average to 0.6 and multiply to 0.32.
 */
#include "platform/physics/PhysicsMaterial.h"

#include <algorithm>

namespace engine {

float PhysicsMaterial::Combine(float a, PhysicsCombine modeA, float b, PhysicsCombine modeB) {
  switch (std::max(modeA, modeB)) {
    case PhysicsCombine::Average:
      return 0.5f * (a + b);
    case PhysicsCombine::Minimum:
      return std::min(a, b);
    case PhysicsCombine::Multiply:
      return a * b;
    case PhysicsCombine::Maximum:
      return std::max(a, b);
  }
  return 0.5f * (a + b);
}

}  // namespace engine
