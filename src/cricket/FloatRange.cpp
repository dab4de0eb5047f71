/*
 * Leaves the span test to the engine's inclusive range helper.
 */
#include "cricket/FloatRange.h"

#include "platform/core/Toolkit.h"

namespace cricket {

bool FloatRange::Contains(float v) const { return engine::InRangeInclusive(v, min, max); }

}  // namespace cricket
