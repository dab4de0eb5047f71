#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LaunchOptions.h"

namespace engine {

/// LAN broadcast discovery: in broadcast mode the device announces a short text to the local
/// network at a fixed interval; in listen mode it hears the announcements of others and hands
/// each one over with the sender's address. A datagram is a 32-bit key, version and
/// sub-version (little-endian) followed by the text as 16-bit code units, low byte first.
/// Datagrams with another key, version or sub-version, or malformed ones, are dropped.
class NetworkDiscovery : public Component {
 public:
  // ---- Set on the component ----
  /// The command line's --broadcast-port sets the default (47777).
  int broadcastPort = LaunchOptions::Current().broadcastPort;
  int broadcastKey = 2222;
  int broadcastVersion = 1;
  int broadcastSubVersion = 1;
  int broadcastInterval = 1000;  ///< milliseconds
  std::string broadcastData = "HELLO";
  /// Where announcements go; the command line's --broadcast-address sets the default.
  std::string broadcastAddress = LaunchOptions::Current().broadcastAddress;
  /// Most datagrams read per frame; the rest wait for the next.
  int maxReceivesPerFrame = 64;

  NetworkDiscovery();
  ~NetworkDiscovery() override;
  /// How many exist: a look for one each frame is skipped where there is none (in a headless
  /// match the look cost more than the rest of the frame).
  static int Instances();

  bool Initialize();
  /// Listen mode.
  bool StartAsClient();
  /// Broadcast mode: announces, and hears nothing.
  bool StartAsServer();
  void StopBroadcast();
  bool running() const { return socket_ >= 0; }
  bool isServer() const { return running() && isServer_; }
  bool isClient() const { return running() && !isServer_; }

  /// Called for each announcement heard; `data` is the text as UTF-8.
  virtual void OnReceivedBroadcast(const std::string& fromAddress, const std::string& data);

  void OnUpdate() override;
  void OnDestroy() override;

  /// The datagram for a text, and the text of a datagram if its header matches (exposed for
  /// the tests and the fuzz target).
  std::vector<std::uint8_t> EncodeDatagram(const std::string& text) const;
  std::optional<std::string> DecodeDatagram(std::span<const std::uint8_t> bytes) const;

 private:
  void Receive();
  void Announce();
  void CloseSocket();

  int socket_ = -1;
  bool isServer_ = false;
  double nextBroadcast_ = 0.0;
};

}  // namespace engine
