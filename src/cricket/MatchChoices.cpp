/*
 * Loads and saves the player's three menu choices and turns them into numbers for a match. Save
 * writes the indices unchecked; Load checks them against the list size. Overs and GoodHitWidth
 * check again, since the fields are public and can be set directly.
 */
#include "cricket/MatchChoices.h"

#include <algorithm>
#include <cmath>

#include "platform/prefs/PreferenceStore.h"

namespace cricket {

namespace {

constexpr int kOvers[MatchChoices::CHOICES] = {2, 4, 6};
constexpr float kGoodHitWidth[MatchChoices::CHOICES] = {1.4f, 1.0f, 0.7f};

int Read(engine::PreferenceStore& store, const char* key, int fallback) {
  const int value = store.GetInt(key, fallback);
  return value >= 0 && value < MatchChoices::CHOICES ? value : fallback;
}

}  // namespace

MatchChoices MatchChoices::Load() {
  engine::PreferenceStore& store = engine::PreferenceStore::Get();
  // The new object's own defaults serve as the fallbacks, so they are set only in the struct.
  MatchChoices c;
  c.pitch = Read(store, PITCH_KEY, c.pitch);
  c.difficulty = Read(store, DIFFICULTY_KEY, c.difficulty);
  c.overs = Read(store, OVERS_KEY, c.overs);
  return c;
}

void MatchChoices::Save() const {
  engine::PreferenceStore& store = engine::PreferenceStore::Get();
  store.SetInt(PITCH_KEY, pitch);
  store.SetInt(DIFFICULTY_KEY, difficulty);
  store.SetInt(OVERS_KEY, overs);
}

int MatchChoices::Overs() const { return kOvers[overs >= 0 && overs < CHOICES ? overs : 1]; }

float MatchChoices::GoodHitWidth() const {
  return kGoodHitWidth[difficulty >= 0 && difficulty < CHOICES ? difficulty : 1];
}

std::vector<int> MatchChoices::Targets(const std::vector<int>& fourOverTargets) const {
  std::vector<int> targets;
  // Scales by overs and rounds halves up: 45 becomes 23 for two overs (22.5) and 68 for six
  // (67.5).
  for (int t : fourOverTargets)
    targets.push_back(std::max(0, int(std::lround(double(t) * Overs() / 4.0))));
  return targets;
}

}  // namespace cricket
