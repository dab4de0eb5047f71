#pragma once

namespace cricket {

/// A span of seconds whose two ends both count as inside, whichever is the smaller.
struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;

  bool Contains(float v) const;
};

}  // namespace cricket
