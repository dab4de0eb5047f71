#include "profile/CuesList.h"

#include "platform/core/Log.h"

std::optional<CueStats> CuesList::GetCue(const std::string& cueId) const {
  for (const auto& cue : cues)
    if (cue.cueId == cueId) return cue;
  return std::nullopt;
}

CuesList CuesList::FromData(const engine::DataValue& data) {
  CuesList list;
  list.collectionName = data.GetString("collectionName");
  for (const auto& entry : data["cues"].Items()) list.cues.push_back(CueStats::FromData(entry));
  list.maxPower = data.GetFloat("maxPower");
  list.maxSpin = data.GetFloat("maxSpin");
  list.maxAim = data.GetFloat("maxAim");
  list.maxTime = data.GetFloat("maxTime");
  return list;
}

std::optional<CuesList> CuesList::Load(const std::string& relative) {
  auto document = engine::LoadAssetData(relative);
  if (!document) {
    engine::Log::Error("the cue catalogue cannot be read: " + document.error);
    return std::nullopt;
  }
  return FromData(*document.root);
}
