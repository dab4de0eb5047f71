/*
 * Gives the rest of the game one persistent profile object over the preference store and the three
 * catalogues. Names, selections, coins and flags pass straight through to Prefs, while details of
 * avatars, cues and tables come from the catalogue lists. Ownership combines the two: the
 * catalogue supplies the ids and Prefs says which are owned. Changes to the balance made through
 * this class also notify the CoinBalanceChanged subscribers.
 */
#include "profile/PlayerInfo.h"

#include <algorithm>

#include "profile/Prefs.h"

// --- the coin-balance notification ---

PlayerInfo::CoinBalanceEvent::Subscription PlayerInfo::CoinBalanceEvent::Add(
    CoinBalanceChangeDelegate callback) {
  // Numbers count up from 1 and are not reused after a removal, so an old subscription cannot
  // remove a later subscriber.
  Subscription subscription = next_++;
  subscribers_.emplace_back(subscription, std::move(callback));
  return subscription;
}

void PlayerInfo::CoinBalanceEvent::Remove(Subscription subscription) {
  std::erase_if(subscribers_, [&](const auto& entry) { return entry.first == subscription; });
}

// The list is copied first: a subscriber may add or remove subscribers while it is called.
void PlayerInfo::CoinBalanceEvent::Raise() {
  // Changes made during the round count from the next one: a subscriber added meanwhile is not
  // called yet, and one removed meanwhile still gets this call.
  auto called = subscribers_;
  for (auto& [subscription, callback] : called)
    if (callback) callback();
}

// --- life ---

engine::Template PlayerInfo::Prefab() {
  return {"PlayerInfo", [](engine::SceneObject& root) {
            auto& profile = root.AddComponent<PlayerInfo>();
            // A catalogue that fails to load is replaced by an empty list, so the profile object
            // is created all the same and lookups in that catalogue find nothing.
            profile.avatarsList = AvatarsList::Load().value_or(AvatarsList{});
            profile.cuesList = CuesList::Load().value_or(CuesList{});
            profile.tablesList = TablesList::Load().value_or(TablesList{});
          }};
}

void PlayerInfo::OnCreate() {
  SingletonComponent<PlayerInfo>::OnCreate();
  // An instance that is not the registered one stops here: it is not made persistent and its cues
  // and tables stay empty.
  if (!IsRegisteredInstance()) return;
  sceneObject().MarkPersistent();
  // OwnedCues and OwnedTables go through these copies, while GetCue and GetTable search the lists
  // themselves. Code that replaces a list later must refresh its copy too.
  cues = cuesList.Cues();
  tables = tablesList.Tables();
}

// --- name and avatar ---

std::string PlayerInfo::PlayerName() const { return Prefs::PlayerName(); }
void PlayerInfo::SetPlayerName(const std::string& name) { Prefs::SetPlayerName(name); }
std::string PlayerInfo::PlayerAvatarId() const { return Prefs::PlayerAvatarId(); }
void PlayerInfo::SetPlayerAvatarId(const std::string& avatarId) {
  Prefs::SetPlayerAvatarId(avatarId);
}
std::optional<PlayerAvatar> PlayerInfo::SelectedAvatar() const {
  return avatarsList.GetAvatar(PlayerAvatarId());
}
std::optional<PlayerAvatar> PlayerInfo::GetAvatar(const std::string& id) const {
  return avatarsList.GetAvatar(id);
}

// --- coins and the no-ads flag ---

float PlayerInfo::CoinBalance() const { return Prefs::CoinBalance(); }

// Stored as given, then announced even when unchanged: a subscriber that reads the balance in
// the notification sees the new value.
float PlayerInfo::AddCoins(float coins) {
  // With a balance of 16777200 there is room for 16, so adding 50 stores 16777216 and answers 16.
  // A negative amount is clamped to 0, and then nothing is written or announced. The clamp needs
  // its upper bound not below 0, which CoinRoom ensures.
  const float added = std::clamp(coins, 0.0f, Prefs::CoinRoom());
  if (added > 0.0f) SetCoinBalance(CoinBalance() + added);
  return added;
}

// Applies no limit of its own; the cap is kept by AddCoins, so a caller that sets a balance
// directly must stay within it.
void PlayerInfo::SetCoinBalance(float balance) {
  Prefs::SetCoinBalance(balance);
  CoinBalanceChanged.Raise();
}

bool PlayerInfo::IsNoAdsPurchased() const { return Prefs::IsNoAdsPurchased(); }
void PlayerInfo::SetIsNoAdsPurchased(bool purchased) { Prefs::SetIsNoAdsPurchased(purchased); }

// --- cues ---

// Built anew on every call from the catalogue, so an id that left the catalogue is never owned
// whatever the store still holds for it.
std::vector<std::string> PlayerInfo::OwnedCues() const {
  return CuesList::Entries::OwnedIds(cues, Prefs::IsCueOwned);
}

std::string PlayerInfo::SelectedCue() const { return Prefs::SelectedCue(); }
void PlayerInfo::SetSelectedCue(const std::string& cueId) { Prefs::SetSelectedCue(cueId); }
std::optional<CueStats> PlayerInfo::GetCue(const std::string& id) const {
  return cuesList.GetCue(id);
}
std::optional<CueStats> PlayerInfo::GetSelectedCue() const {
  return cuesList.GetCue(SelectedCue());
}

// Goes through OwnedCues instead of asking Prefs directly, so a flag stored for an id outside the
// catalogue does not count as owned.
bool PlayerInfo::IsCueOwned(const std::string& cueId) const {
  auto owned = OwnedCues();
  return std::find(owned.begin(), owned.end(), cueId) != owned.end();
}

void PlayerInfo::AddToOwnedCues(const std::string& cueId) { Prefs::SetCueOwnStatus(cueId, true); }
// Clears only the ownership flag; a selection of the same cue stays stored.
void PlayerInfo::RemoveFromOwnedCues(const std::string& cueId) {
  Prefs::SetCueOwnStatus(cueId, false);
}

// --- tables ---

std::vector<std::string> PlayerInfo::OwnedTables() const {
  return TablesList::Entries::OwnedIds(tables, Prefs::IsTableOwned);
}

std::string PlayerInfo::SelectedTable() const { return Prefs::SelectedTable(); }
void PlayerInfo::SetSelectedTable(const std::string& tableId) { Prefs::SetSelectedTable(tableId); }
std::optional<TableProperties> PlayerInfo::GetTable(const std::string& id) const {
  return tablesList.GetTable(id);
}
std::optional<TableProperties> PlayerInfo::GetSelectedTable() const {
  return tablesList.GetTable(SelectedTable());
}

// Follows the same rule as IsCueOwned: the table must be in the catalogue and flagged in the
// store.
bool PlayerInfo::IsTableOwned(const std::string& tableId) const {
  auto owned = OwnedTables();
  return std::find(owned.begin(), owned.end(), tableId) != owned.end();
}

void PlayerInfo::AddToOwnedTables(const std::string& tableId) {
  Prefs::SetTableOwnStatus(tableId, true);
}
void PlayerInfo::RemoveFromOwnedTables(const std::string& tableId) {
  Prefs::SetTableOwnStatus(tableId, false);
}

bool PlayerInfo::IsInfoSetup() const { return !PlayerName().empty(); }
