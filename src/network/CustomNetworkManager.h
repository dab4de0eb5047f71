#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/net/NetworkManager.h"
#include "platform/web/InternetCheck.h"
#include "screens/NetworkSession.h"

#include <chrono>
#include <functional>
#include <set>

class Participant;
class PoolManager;

// The game's one network manager: the layer's manager (host, join, stop, players spawned per
// connection, commands and remote calls) with the game's handling of a lost opponent, of leaving a
// networked game and of the application going to the background.
//
// Its object survives scene changes. Scenes that need it call Provide(); the networked match
// scene then sets the player template and the spawnable templates (balls, cue) on it before a
// session starts. To play: set networkAddress / networkPort and call StartHost() or
// StartClient() once the match scene has loaded; CleanAndStopHost() leaves.
//
// A lost opponent: LAN, the "Disconnected" pop-up whose OK leaves and goes back to the LAN lobby;
// online, the match is decided (a draw before the break, afterwards a win for the side that
// still reaches the internet).
class CustomNetworkManager : public engine::NetworkManager, public NetworkSession {
 public:
  static constexpr const char* DISCONNECT_HEADING = "Disconnected";
  static constexpr const char* DISCONNECT_MESSAGE =
      "You were disconnected. This might have happened because:\n\n - Your opponent left the "
      "match.\n - There was an issue with your network.";
  // An online match whose relay was lost: neither side can tell who dropped.
  static constexpr const char* SERVER_LOST_MESSAGE =
      "Connection to the match server lost.\n\nNobody wins this match and no coins change.";

  // The match controller of the scene while a disconnection is handled; none outside a match.
  engine::Ref<PoolManager> poolManager;
  // The public site the internet check asks (assets/data/network.json).
  engine::InternetCheckSettings internetCheck;

  // The manager's template, and the one live manager: made from the template when there is none.
  static engine::Template Prefab();
  static CustomNetworkManager& Provide();
  static CustomNetworkManager* Instance();

  void OnCreate() override;

  // A LAN game asked for on the command line (--lan host or join, with --scene Game_Net): once the
  // scene is up, the device hosts on --port or joins --connect at --port. Only the first time the
  // scene is built in a run; later visits are the lobby's business.
  void StartFromCommandLine();

  // A device that connects once the match has begun is refused: it would only ever watch a
  // match it cannot play, or a result.
  void OnServerAddPlayer(engine::NetworkConnection& connection) override;

  // ---- Lost connections ----
  void OnServerDisconnect(engine::NetworkConnection& connection) override;
  void OnClientDisconnect(engine::NetworkConnection& connection) override;
  // Decides what a lost opponent means; `continuation` runs exactly once, at once or after the
  // internet check.
  void HandleDisconnection(std::function<void()> continuation);
  void ShowDisconnectPopup() override;
  // The relay of an online match was lost (not the opponent): the match ends with no winner.
  void HandleServerLost(std::function<void()> continuation);
  void ShowServerLostPopup() override;

  // ---- Leaving ----
  // Ends a LAN announcement still running, then stops hosting or the client.
  void CleanAndStopHost() override;

  // ---- The internet check ----
  void CheckInternetConnection(std::function<void(bool)> callback);
  engine::Sequence CheckInternetCo(std::function<void(bool)> callback);

  // After the first turn, going to the background leaves the match for the main menu.
  void OnApplicationPause(bool paused) override;

  // A headless device keeps the wall clock's pace wherever it waits on the network, as a real
  // one does: what the waiting counts (announcements and their expiry, the wait for an
  // opponent, what is left after the result) is game time, and unpaced it would pass before
  // another process could even answer. Against a device in a window it keeps that device's pace
  // throughout; two headless devices otherwise play as fast as they can.
  void OnUpdate() override;
  // How many seconds of the wall clock a second of this device's game clock takes at least: 1
  // where it keeps the wall clock, a fraction while the other device is silent, 0 otherwise.
  float WallClockShare() const;
  bool KeepsWallClock() const { return WallClockShare() >= 1.0f; }
  // Longer than this without a word from the other device in a match is waiting on it (a lost
  // device or relay among the causes, which the transport notices within seconds of the wall
  // clock). Two headless devices hear from each other many times in it.
  static constexpr std::chrono::milliseconds SILENCE{500};
  // Meanwhile the clock runs at most this many times the wall clock's pace, so that a match
  // whose other side has gone uses up a minute or two of game time, not a run's --max-seconds,
  // before the loss is known, while waits on a silent device still pass quickly.
  static constexpr float SILENT_SPEEDUP = 20.0f;

 private:
  std::chrono::steady_clock::time_point lastFrame_{};
  // Connections refused after the start: their ending is nobody's loss.
  std::set<int> refused_;
 public:

 private:
  static void StopMatchSequences(PoolManager& match);
  // The online verdict on a lost opponent, shown on this device.
  static void ConcludeWithoutOpponent(PoolManager& match, Participant* winner);
  // The OK button of the disconnection pop-up.
  static void DisconnectPopupOk();
};
