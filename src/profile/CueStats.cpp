/*
 * Fills one cue record from its data entry, with keys named like the fields; CuesList reads its
 * entries through this.
 */
#include "profile/CueStats.h"

CueStats CueStats::Read(engine::FieldReader& data) {
  CueStats cue;
  cue.cueId = data.String("cueId");
  cue.cueName = data.String("cueName");
  cue.cueSprite = data.String("cueSprite");
  cue.price = data.Float("price");
  cue.minStrength = data.Float("minStrength");
  cue.maxStrength = data.Float("maxStrength");
  cue.maxSpin = data.Float("maxSpin");
  cue.aimLength = data.Float("aimLength");
  cue.timePerMove = data.Float("timePerMove");
  return cue;
}
