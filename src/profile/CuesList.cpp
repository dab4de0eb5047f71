/*
 * Loads the cue catalogue and answers lookups in it. Read takes the four reference maxima first
 * and then the cues, checking each cue against those maxima as its entry is read. GetCue and
 * FreeCue hand out copies, so a caller cannot alter the list through them.
 */
#include "profile/CuesList.h"

namespace {

// Reports against the entry and changes nothing: an oversized value stays in the cue. A value
// equal to the maximum passes, since it fills its bar exactly.
void AtMost(engine::FieldReader& entry, const std::string& key, float value,
            const std::string& maximumKey, float maximum) {
  if (value > maximum)
    entry.Problem(key, "is " + engine::DataNumberText(value) + ", above the list's " +
                           maximumKey + " " + engine::DataNumberText(maximum));
}

}  // namespace

std::optional<CueStats> CuesList::GetCue(const std::string& cueId) const {
  return Entries::Find(cues, cueId);
}

std::optional<CueStats> CuesList::FreeCue() const {
  for (const CueStats& cue : cues)
    if (cue.price == 0.0f) return cue;
  return std::nullopt;
}

CuesList CuesList::Read(engine::FieldReader& data) {
  CuesList list;
  list.collectionName = data.String("collectionName");
  // The shop draws each cue's stats as bars against these maxima.
  constexpr float kMost = 10000.0f;
  // The maxima have to be read before the cues, because the check below captures `list` by
  // reference and compares with them. They are also the divisors of the relative stats:
  // maxStrength 6 against maxPower 8 gives 0.75.
  list.maxPower = data.PositiveFloat("maxPower", kMost);
  list.maxSpin = data.PositiveFloat("maxSpin", kMost);
  list.maxAim = data.PositiveFloat("maxAim", kMost);
  list.maxTime = data.PositiveFloat("maxTime", kMost);
  list.cues = Entries::ReadEntries(data, "cues", "cueId",
                                   [&](const auto&, const CueStats& cue, engine::FieldReader& entry) {
                                     AtMost(entry, "maxStrength", cue.maxStrength, "maxPower",
                                            list.maxPower);
                                     AtMost(entry, "maxSpin", cue.maxSpin, "maxSpin", list.maxSpin);
                                     AtMost(entry, "aimLength", cue.aimLength, "maxAim",
                                            list.maxAim);
                                     AtMost(entry, "timePerMove", cue.timePerMove, "maxTime",
                                            list.maxTime);
                                   });
  return list;
}
