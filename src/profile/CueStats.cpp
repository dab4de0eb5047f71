#include "profile/CueStats.h"

#include "profile/Prefs.h"

namespace {

// No stat of a cue comes near this; a value past it is a typing slip (1e30 seconds a move).
constexpr float kMostStat = 10000.0f;

}  // namespace

CueStats CueStats::Read(engine::FieldReader& data) {
  CueStats cue;
  cue.cueId = data.String("cueId");
  cue.cueName = data.String("cueName");
  cue.cueSprite = data.String("cueSprite");
  cue.price = data.FloatIn("price", 0.0f, Prefs::k_maxCoinBalance);
  cue.minStrength = data.PositiveFloat("minStrength", kMostStat);
  cue.maxStrength = data.PositiveFloat("maxStrength", kMostStat);
  if (cue.maxStrength < cue.minStrength)
    data.Problem("maxStrength", "is " + engine::DataNumberText(cue.maxStrength) +
                                    ", below minStrength " +
                                    engine::DataNumberText(cue.minStrength));
  cue.maxSpin = data.FloatIn("maxSpin", 0.0f, kMostStat);
  cue.aimLength = data.FloatIn("aimLength", 0.0f, kMostStat);
  cue.timePerMove = data.PositiveFloat("timePerMove", kMostStat);
  return cue;
}
