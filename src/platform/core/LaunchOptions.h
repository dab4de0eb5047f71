#pragma once
#include <cstdint>
#include <string>

namespace engine {

/// What the game was started with (the command line), readable by every subsystem.
struct LaunchOptions {
  bool headless = false;
  std::string scene;      ///< start here instead of the launch scene
  bool autoplay = false;  ///< the computer plays both sides of a local match
  /// The computer opponent's level by name, and under autoplay the level of the side that stands
  /// in for this device's player; empty: the level chosen in the menu, and the same.
  std::string aiLevel;
  std::string autoplayLevel;
  bool seedGiven = false;
  std::uint64_t seed = 0;
  std::string dataDir;      ///< where the preference store lives; empty for the default
  std::string assetsDir;    ///< the pictures and data; empty: found from where the program is
  double maxSeconds = 0.0;  ///< 0: no limit
  bool logEvents = false;
  std::string screenshot;  ///< PNG path; empty for none
  double screenshotAfter = 1.0;
  std::string screenshotReport;     ///< where a scene that checks its picture says what to look for
  std::string storeAnswer = "ask";  ///< the desktop store: ask, approve, decline or fail
  /// Where the launch screen's first frame is kept, to be shown as the next launch's first
  /// frame before anything else is made; empty for none.
  std::string launchPicture;
  int windowWidth = 1280;
  int windowHeight = 720;
  /// Where LAN discovery sends its announcements (an IPv4 broadcast address).
  std::string broadcastAddress = "255.255.255.255";
  /// The port LAN announcements are sent to and heard on; every device of a network shares it.
  int broadcastPort = 47777;
  /// Go straight to an online match (as the main menu's online option) once launched.
  bool online = false;
  /// "host:port" of the match-making relay; empty: the one in the network settings.
  std::string relayAddress;
  /// What the internet check asks; empty: the address in the network settings.
  std::string internetCheckUrl;
  /// A LAN match from the command line: "host" hosts one, "join" joins one; empty for none.
  std::string lan;
  /// Where `lan` "join" connects when no lobby chooses the game, and the port a LAN game is
  /// hosted on and joined at.
  std::string connectAddress = "127.0.0.1";
  int port = 7777;

  static LaunchOptions& Current() {
    static LaunchOptions options;
    return options;
  }
};

}  // namespace engine
