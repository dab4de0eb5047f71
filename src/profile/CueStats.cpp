#include "profile/CueStats.h"

CueStats CueStats::FromData(const engine::DataValue& data) {
  CueStats cue;
  cue.cueId = data.GetString("cueId");
  cue.cueName = data.GetString("cueName");
  cue.cueSprite = data.GetString("cueSprite");
  cue.price = data.GetFloat("price");
  cue.minStrength = data.GetFloat("minStrength");
  cue.maxStrength = data.GetFloat("maxStrength");
  cue.maxSpin = data.GetFloat("maxSpin");
  cue.aimLength = data.GetFloat("aimLength");
  cue.timePerMove = data.GetFloat("timePerMove");
  return cue;
}
