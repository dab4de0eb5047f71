#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "network/LanConnectionInfo.h"
#include "platform/core/Sequence.h"
#include "platform/net/NetworkDiscovery.h"
#include "platform/ui/UiEvent.h"

// What a listener is told: every game announced at that moment, in the table's order. The list
// is the subscriber's own copy.
using GamesListUpdateDelegate = engine::UiEvent<std::vector<LanConnectionInfo>>;

// The game's side of LAN discovery: what a host announces (its game port, a comma and its
// player's name, in exactly `broadcastDataMaxSize` characters), how an announcement heard is read,
// and the table of games heard, each entry living `timeout` seconds of game time after the last
// announcement of it. Subscribers hear of every entry added or removed.
//
// It listens from the moment it is created. A host turns it into a broadcaster just before it
// starts hosting; the broadcasting object then outlives the change to the match scene, so the
// game stays announced while the host waits there, and StopServer ends it by destroying the
// object (which carries nothing else).
class NetworkDiscovery_LAN : public engine::NetworkDiscovery {
 public:
  int broadcastDataMaxSize = 20;
  GamesListUpdateDelegate GamesListUpdated;
  // The table: each game heard and when its entry runs out (seconds of game time).
  std::vector<std::pair<LanConnectionInfo, double>> connections;
  float timeout = 3.0f;
  // A hostile network could announce without end; games past this many are not listed.
  std::size_t maxGames = 64;

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;

  void StartBroadcast();
  void StopServer();
  // A LAN game announced from this device stops being announced (nothing when none is).
  static void StopLanAnnouncement();
  void OnReceivedBroadcast(const std::string& fromAddress, const std::string& data) override;
  void ReportListUpdate();

  // The announcement for a port and a name: cut or padded with spaces to `length` characters.
  static std::string BroadcastText(int port, const std::string& playerName, int length);
  // The first `length` characters of `text` (a character being one 16-bit unit of the
  // announcement, as the receiver counts them).
  static std::string FirstCharacters(const std::string& text, int length);

 private:
  void BuildBroadcastText();
  engine::Sequence CleanupCo();
  std::vector<LanConnectionInfo> Games() const;

  bool textBuilt_ = false;
};
