/*
 * Reads the cue catalogue and finds cues by exact id.
 */
#include "profile/CuesList.h"

std::optional<CueStats> CuesList::GetCue(const std::string& cueId) const {
  return Entries::Find(cues, cueId);
}

CuesList CuesList::Read(engine::FieldReader& data) {
  CuesList list;
  list.collectionName = data.String("collectionName");
  list.cues = Entries::ReadEntries(data, "cues", "cueId");
  // These maxima are divisors: a cue with maxStrength 6 against maxPower 8 has a relative power of
  // 0.75.
  list.maxPower = data.Float("maxPower");
  list.maxSpin = data.Float("maxSpin");
  list.maxAim = data.Float("maxAim");
  list.maxTime = data.Float("maxTime");
  return list;
}
