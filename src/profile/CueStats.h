#pragma once

#include <string>

#include "platform/data/FieldReader.h"

// One cue of the catalogue: what it costs and how it shoots. The strengths are cue-ball speeds
// in metres per second, the spin a rate in radians per second, the aim length in metres.
class CueStats {
 public:
  std::string cueId;
  std::string cueName;
  std::string cueSprite;  // picture under assets/art, for engine::Art::Load ("cues/oak.svg"); tip
                          // to the right
  float price = 0.0f;
  float minStrength = 0.0f;
  float maxStrength = 0.0f;
  float maxSpin = 0.0f;
  float aimLength = 0.0f;
  float timePerMove = 0.0f;  // seconds

  const std::string& CueId() const { return cueId; }
  const std::string& CueName() const { return cueName; }
  const std::string& CueSprite() const { return cueSprite; }
  float Price() const { return price; }
  float MinStrength() const { return minStrength; }
  float MaxStrength() const { return maxStrength; }
  float MaxSpin() const { return maxSpin; }
  float AimLength() const { return aimLength; }
  float TimePerMove() const { return timePerMove; }

  // Every key by name; see engine::FieldReader.
  static CueStats Read(engine::FieldReader& data);
};
