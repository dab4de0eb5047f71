#pragma once

#include <optional>
#include <string>
#include <vector>

#include "profile/Catalogue.h"
#include "profile/CueStats.h"

// The cue catalogue (assets/data/cues.json), in the shop's order, with the reference maxima the
// shop's stat bars are drawn against.
class CuesList {
 public:
  using Entries = Catalogue<CuesList, CueStats, &CueStats::cueId>;

  static constexpr const char* DataFile = "data/cues.json";

  std::string collectionName;
  std::vector<CueStats> cues;
  float maxPower = 0.0f;
  float maxSpin = 0.0f;
  float maxAim = 0.0f;
  float maxTime = 0.0f;

  const std::string& CollectionName() const { return collectionName; }
  const std::vector<CueStats>& Cues() const { return cues; }

  std::optional<CueStats> GetCue(const std::string& cueId) const;
  // The cue played until one the catalogue knows is chosen: the first free one.
  std::optional<CueStats> FreeCue() const;
  float GetCueRelativePower(const CueStats& cue) const { return cue.maxStrength / maxPower; }
  float GetCueRelativeSpin(const CueStats& cue) const { return cue.maxSpin / maxSpin; }
  float GetCueRelativeAim(const CueStats& cue) const { return cue.aimLength / maxAim; }
  float GetCueRelativeTime(const CueStats& cue) const { return cue.timePerMove / maxTime; }

  static CuesList Read(engine::FieldReader& data);
  // None when the file is missing or has any fault (each is logged; see Catalogue).
  static std::optional<CuesList> Load(const std::string& relative = DataFile) {
    return Entries::Load(relative);
  }
  static std::optional<CuesList> FromData(const engine::DataValue& data,
                                          const std::string& file = DataFile) {
    return Entries::FromData(data, file);
  }
};
