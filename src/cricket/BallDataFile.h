#pragma once
#include <string>
#include <vector>

#include "cricket/Hit.h"
#include "cricket/Pitch.h"

namespace cricket {

/// The authored deliveries, strike windows and hit flights (assets/data/cricket_balls.json),
/// read strictly: every key by name and type, no unknown keys, every hit type's flight once.
struct BallDataFile {
  std::vector<Pitch> pitches;
  std::vector<Hit> hits;  ///< indexed by hit type
  engine::Vec3 battingPoint{0.0f};
  std::string error;  ///< empty when the file was good

  static BallDataFile Parse(const std::string& text);
  static BallDataFile Load(const std::string& relative = "data/cricket_balls.json");
};

}  // namespace cricket
