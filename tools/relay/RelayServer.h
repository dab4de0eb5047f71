#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "MatchDirectory.h"
#include "platform/net/ConnectionGuard.h"
#include "platform/net/EnetLibrary.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetPacket;

namespace relayd {

/// What one peer may do before the relay drops it. Each limit, when passed, disconnects that
/// peer with a log line.
struct RelayLimits {
  std::size_t maxPacketBytes = 4096;
  double packetsPerSecond = 120;  // sustained, per peer
  double packetBurst = 240;       // what a peer may send at once after a quiet spell
  int matchesPerConnection = 4;
  int connectionsPerAddress = 8;
  int wrongPasswordsPerConnection = 5;
  /// Packets waiting to go to one peer that does not take them in (the memory a match may
  /// hold at the relay); a receiver past it is dropped as unable to keep up.
  std::size_t maxQueuedPackets = 512;
  int maxPeers = 2048;
  std::size_t maxMatches = 4000;
  /// Connection requests, counted from their first datagram whether or not the handshake ever
  /// completes (a peer above is counted only once it has).
  engine::ConnectionGuard::Settings handshakes;
};

struct RelaySettings {
  std::string listenHost = "127.0.0.1";
  std::uint16_t port = 7780;
  /// "host:port" devices use to reach this relay; a join answer names it.
  std::string publicAddress;
  RelayLimits limits;
};

struct RelayCounters {
  std::uint64_t packetsRelayed = 0;
  std::uint64_t packetsDropped = 0;  // game traffic with nobody to go to
  std::uint64_t peersDropped = 0;    // disconnected for breaking a limit or the protocol
  std::uint64_t matchesCreated = 0;
  std::uint64_t matchesEnded = 0;
};

/// One relay: an ENet server that answers match-making requests and forwards each game packet
/// of a match to the other seat, on the channel it came on, in order.
class RelayServer {
 public:
  RelayServer(RelaySettings settings, std::unique_ptr<MatchDirectory> directory);
  ~RelayServer();
  RelayServer(const RelayServer&) = delete;
  RelayServer& operator=(const RelayServer&) = delete;

  /// Binds the port; false (logged) when it cannot.
  bool Start();
  /// Handles what arrives within `waitMs`, then the directory's upkeep.
  void Service(int waitMs);
  /// Serves until `stop` becomes true.
  void Run(const std::atomic<bool>& stop);

  std::size_t matchCount() const { return matches_.size(); }
  std::size_t peerCount() const { return peers_.size(); }
  const RelayCounters& counters() const { return counters_; }
  const engine::ConnectionGuard::Counters& handshakeCounters() const { return guard_.counters(); }
  const std::string& publicAddress() const { return settings_.publicAddress; }
  std::uint16_t boundPort() const;

 private:
  struct Peer;
  struct Match {
    DirectoryEntry entry;
    _ENetPeer* host = nullptr;
    _ENetPeer* client = nullptr;
    /// A client has sat down: the match has begun and is never listed or joined again.
    bool begun = false;
  };

  void OnConnect(_ENetPeer* peer);
  void OnReceive(_ENetPeer* peer, std::uint8_t channel, _ENetPacket* packet);
  void OnControl(_ENetPeer* peer, const engine::relay::Request& request);
  void List(_ENetPeer* peer, const engine::relay::ListMatchesRequest& r);
  void Create(_ENetPeer* peer, const engine::relay::CreateMatchRequest& r);
  void Join(_ENetPeer* peer, const engine::relay::JoinMatchRequest& r);
  void JoinHere(_ENetPeer* peer, Match& match, const engine::relay::JoinMatchRequest& r);
  void Forward(_ENetPeer* from, std::uint8_t channel, _ENetPacket* packet);
  bool TakeToken(Peer& p);
  void Send(_ENetPeer* peer, const engine::relay::Answer& answer);
  void AnswerMatch(_ENetPeer* peer, engine::relay::MatchAnswer::Kind kind, std::uint32_t requestId,
                   bool success, const std::string& info, MatchId id = 0,
                   const std::string& relayAddress = "", bool heldHere = true);
  /// Disconnects a peer that broke a rule, with the reason in the log.
  void Drop(_ENetPeer* peer, const std::string& reason);
  /// Everything a leaving peer held: its seat (or its whole match), its address count.
  void Release(_ENetPeer* peer);
  /// The seat a peer holds: a host's match ends, a client's seat is freed.
  void LeaveSeat(_ENetPeer* peer);
  MatchId NewMatchId() const;
  Peer* PeerOf(_ENetPeer* peer) const;

  RelaySettings settings_;
  std::unique_ptr<MatchDirectory> directory_;
  engine::EnetLibrary enet_;  // before the host: ENet outlives it
  _ENetHost* host_ = nullptr;
  engine::ConnectionGuard guard_;
  std::unordered_map<MatchId, Match> matches_;
  std::unordered_map<_ENetPeer*, std::unique_ptr<Peer>> peers_;
  std::unordered_map<std::uint32_t, int> connectionsPerAddress_;
  RelayCounters counters_;
  bool publicAddressFromListen_ = false;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace relayd
