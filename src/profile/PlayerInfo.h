#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SingletonComponent.h"
#include "profile/AvatarsList.h"
#include "profile/CuesList.h"
#include "profile/TablesList.h"

using CoinBalanceChangeDelegate = std::function<void()>;

// The player's profile. It holds no copy of anything stored: every property reads the
// preference store and every setter writes it at once, so the store is the profile's state.
class PlayerInfo : public engine::SingletonComponent<PlayerInfo> {
 public:
  // The coin-balance notification. Subscribers read the new balance themselves and remove
  // themselves before they are destroyed.
  class CoinBalanceEvent {
   public:
    using Subscription = std::uint64_t;
    Subscription Add(CoinBalanceChangeDelegate callback);
    void Remove(Subscription subscription);
    size_t SubscriberCount() const { return subscribers_.size(); }

   private:
    friend class PlayerInfo;
    void Raise();
    std::vector<std::pair<Subscription, CoinBalanceChangeDelegate>> subscribers_;
    Subscription next_ = 1;
  };

  // Set in the template object.
  AvatarsList avatarsList;
  CuesList cuesList;
  TablesList tablesList;
  CoinBalanceEvent CoinBalanceChanged;
  // Cached from the catalogues when the component is created.
  std::vector<CueStats> cues;
  std::vector<TableProperties> tables;

  // The profile object with the three catalogues of assets/data.
  static engine::Template Prefab();

  void OnCreate() override;

  std::string PlayerName() const;
  void SetPlayerName(const std::string& name);
  std::string PlayerAvatarId() const;
  void SetPlayerAvatarId(const std::string& avatarId);
  std::optional<PlayerAvatar> SelectedAvatar() const;
  std::optional<PlayerAvatar> GetAvatar(const std::string& id) const;
  const PlayerAvatar& DefaultAvatar() const { return avatarsList.DefaultAvatar(); }
  const PlayerAvatar& BotAvatar() const { return avatarsList.BotAvatar(); }

  float CoinBalance() const;
  void SetCoinBalance(float balance);
  // Adds what the balance has room for of `coins` (it never passes Prefs::k_maxCoinBalance,
  // past which the stored float would round coins away); answers the coins added.
  float AddCoins(float coins);
  // For a balance written to the store some other way (a purchase credited together with its
  // record): the subscribers are told once it is stored.
  void NotifyCoinBalanceChanged() { CoinBalanceChanged.Raise(); }

  bool IsNoAdsPurchased() const;
  void SetIsNoAdsPurchased(bool purchased);

  std::vector<std::string> OwnedCues() const;
  std::string SelectedCue() const;
  void SetSelectedCue(const std::string& cueId);
  std::optional<CueStats> GetCue(const std::string& id) const;
  std::optional<CueStats> GetSelectedCue() const;
  bool IsCueOwned(const std::string& cueId) const;
  void AddToOwnedCues(const std::string& cueId);
  void RemoveFromOwnedCues(const std::string& cueId);

  std::vector<std::string> OwnedTables() const;
  std::string SelectedTable() const;
  void SetSelectedTable(const std::string& tableId);
  std::optional<TableProperties> GetTable(const std::string& id) const;
  std::optional<TableProperties> GetSelectedTable() const;
  bool IsTableOwned(const std::string& tableId) const;
  void AddToOwnedTables(const std::string& tableId);
  void RemoveFromOwnedTables(const std::string& tableId);

  // False on a first launch: no name has been stored yet.
  bool IsInfoSetup() const;
};
