#pragma once

#include <cstdint>
#include <string>

// The names under which the game keeps what it remembers between launches, and their typed
// reading. Every member reads or writes the preference store at once; nothing is cached.
//
// A flag is stored as int32 1 or 0 and reads as set only when it is exactly 1.
class Prefs {
 public:
  static inline const std::string k_playerName = "PlayerName";
  static inline const std::string k_playerAvatarId = "PlayerAvatarId";
  static inline const std::string k_soundState = "SoundState";
  static inline const std::string k_cueOwnStatus =
      "CueOwnStatus";  // prefix, followed by the cue id
  static inline const std::string k_selectedCue = "SelectedCue";
  static inline const std::string k_tableOwnStatus =
      "TableOwnStatus";  // prefix, followed by the table id
  static inline const std::string k_selectedTable = "SelectedTable";
  static inline const std::string k_coinBalance = "CoinBalance";
  static inline const std::string k_noAds = "NoAdsPurchasedState";
  static inline const std::string k_launchCounter = "LaunchCounter";
  static inline const std::string k_aiLevel = "AiLevel";  // the computer's level, by name
  // Flags the screens write themselves.
  static inline const std::string k_storeListingVisited = "IsStoreListingVisited";
  static inline const std::string k_playOffline = "PlayOffline";
  static inline const std::string k_playSpecial = "PlaySpecial";
  static inline const std::string k_panelsOff = "PanelsOff";

  // The flag of one stake of the hub menu ("200", "500", ...).
  static std::string StakeKey(int stake) { return std::to_string(stake); }

  static std::string PlayerName();
  static void SetPlayerName(const std::string& name);
  static std::string PlayerAvatarId();
  static void SetPlayerAvatarId(const std::string& avatarId);
  static std::string SelectedCue();
  static void SetSelectedCue(const std::string& cueId);
  static std::string SelectedTable();
  static void SetSelectedTable(const std::string& tableId);

  static bool IsSoundOn();
  static void SetIsSoundOn(bool on);
  // The balance is stored as a 32-bit float, which counts every coin exactly up to 2^24 and
  // rounds above it: the balance never goes past this.
  static constexpr float k_maxCoinBalance = 16777216.0f;
  static float CoinBalance();
  static void SetCoinBalance(float balance);
  // Whether a balance was ever stored (a profile that lost only its name still has one).
  static bool HasCoinBalance();
  // The coins the balance can still take before it reaches k_maxCoinBalance.
  static float CoinRoom();
  static bool IsNoAdsPurchased();
  static void SetIsNoAdsPurchased(bool purchased);
  static std::string AiLevel();
  static void SetAiLevel(const std::string& level);
  static int32_t LaunchCounter();
  static void SetLaunchCounter(int32_t count);

  static bool IsCueOwned(const std::string& cueId);
  static void SetCueOwnStatus(const std::string& cueId, bool owned);
  static bool IsTableOwned(const std::string& tableId);
  static void SetTableOwnStatus(const std::string& tableId, bool owned);

  static bool GetFlag(const std::string& key, bool whenAbsent = false);
  static void SetFlag(const std::string& key, bool set);
};
