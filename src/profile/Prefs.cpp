/*
 * Maps each remembered setting to its key in the preference store and supplies the value to use
 * when the key is absent. Strings, numbers and flags go through one shared store; ownership flags
 * use a key built from a prefix and the item's id. No limits are enforced on writing, so callers
 * keep values such as the balance in range.
 */
#include "profile/Prefs.h"

#include <algorithm>

#include "platform/prefs/PreferenceStore.h"

namespace {
engine::PreferenceStore& Store() { return engine::PreferenceStore::Get(); }
}  // namespace

std::string Prefs::PlayerName() { return Store().GetString(k_playerName, ""); }
void Prefs::SetPlayerName(const std::string& name) { Store().SetString(k_playerName, name); }
std::string Prefs::PlayerAvatarId() { return Store().GetString(k_playerAvatarId, ""); }
void Prefs::SetPlayerAvatarId(const std::string& avatarId) {
  Store().SetString(k_playerAvatarId, avatarId);
}
std::string Prefs::SelectedCue() { return Store().GetString(k_selectedCue, ""); }
void Prefs::SetSelectedCue(const std::string& cueId) { Store().SetString(k_selectedCue, cueId); }
std::string Prefs::SelectedTable() { return Store().GetString(k_selectedTable, ""); }
void Prefs::SetSelectedTable(const std::string& tableId) {
  Store().SetString(k_selectedTable, tableId);
}

// Sound counts as on until a choice is stored, unlike the other flags here, which are off when
// absent.
bool Prefs::IsSoundOn() { return GetFlag(k_soundState, true); }
void Prefs::SetIsSoundOn(bool on) { SetFlag(k_soundState, on); }
float Prefs::CoinBalance() { return Store().GetFloat(k_coinBalance, 0.0f); }
void Prefs::SetCoinBalance(float balance) { Store().SetFloat(k_coinBalance, balance); }
// Tells a stored balance of 0 from none at all, which CoinBalance reads alike as 0.
bool Prefs::HasCoinBalance() { return Store().HasKey(k_coinBalance); }
// A balance of 16777000 leaves room for 216. One stored above the limit gives 0, not a negative
// room, which AddCoins relies on.
float Prefs::CoinRoom() { return std::max(0.0f, k_maxCoinBalance - CoinBalance()); }
bool Prefs::IsNoAdsPurchased() { return GetFlag(k_noAds, false); }
void Prefs::SetIsNoAdsPurchased(bool purchased) { SetFlag(k_noAds, purchased); }
std::string Prefs::AiLevel() { return Store().GetString(k_aiLevel, ""); }
void Prefs::SetAiLevel(const std::string& level) { Store().SetString(k_aiLevel, level); }
int32_t Prefs::LaunchCounter() { return Store().GetInt(k_launchCounter, 0); }
void Prefs::SetLaunchCounter(int32_t count) { Store().SetInt(k_launchCounter, count); }

// The id follows the prefix with no separator: "oak" is kept under "CueOwnStatusoak". Changing a
// catalogue id therefore leaves its ownership behind under the old key.
bool Prefs::IsCueOwned(const std::string& cueId) { return GetFlag(k_cueOwnStatus + cueId); }
void Prefs::SetCueOwnStatus(const std::string& cueId, bool owned) {
  SetFlag(k_cueOwnStatus + cueId, owned);
}
bool Prefs::IsTableOwned(const std::string& tableId) { return GetFlag(k_tableOwnStatus + tableId); }
void Prefs::SetTableOwnStatus(const std::string& tableId, bool owned) {
  SetFlag(k_tableOwnStatus + tableId, owned);
}

bool Prefs::GetFlag(const std::string& key, bool whenAbsent) {
  // The default is turned into 1 or 0 first, so absent and stored flags pass the same test; a
  // stored 2 reads as false.
  return Store().GetInt(key, whenAbsent ? 1 : 0) == 1;
}
void Prefs::SetFlag(const std::string& key, bool set) { Store().SetInt(key, set ? 1 : 0); }
