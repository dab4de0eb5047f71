#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "DirectoryWorker.h"
#include "MatchDirectory.h"
#include "PasswordWorker.h"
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
  int maxPeers = 2048;            // per relay thread (over its hosts)
  std::size_t maxMatches = 4000;  // per relay thread (over its hosts)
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

/// A count written by one relay thread and read by the metrics page. A relaxed load and store
/// (no locked add: only its own thread writes it) costs the forwarding path what a plain
/// counter does.
class Counter {
 public:
  void Add(std::uint64_t n = 1) {
    value_.store(value_.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
  }
  void Set(std::uint64_t n) { value_.store(n, std::memory_order_relaxed); }
  std::uint64_t get() const { return value_.load(std::memory_order_relaxed); }

 private:
  std::atomic<std::uint64_t> value_{0};
};

/// Why a peer was disconnected by the relay.
enum class DropReason : std::uint8_t {
  PacketSize,
  Rate,
  Malformed,
  TooManyMatches,
  TooManyConnections,
  RelayFull,
  WrongPasswords,
  SlowReceiver,
  ProtocolVersion,  // its connection named another version of the protocol
  Count
};
const char* DropReasonName(DropReason reason);

/// Why a create or join was refused without the peer having done anything wrong.
enum class RefusalReason : std::uint8_t { DirectoryUnavailable, Draining, RelayFull, Count };
const char* RefusalReasonName(RefusalReason reason);

struct RelayCounters {
  Counter packetsIn, bytesIn;    // every packet a peer sent the relay
  Counter packetsOut, bytesOut;  // every packet the relay sent a peer (forwarded or its own)
  Counter packetsRelayed;
  Counter packetsDropped;  // game traffic with nobody to go to
  Counter peersDropped;    // disconnected for breaking a limit or the protocol
  Counter dropsBy[static_cast<int>(DropReason::Count)];
  Counter refusedBy[static_cast<int>(RefusalReason::Count)];
  Counter matchesCreated;
  Counter matchesEnded;
  Counter matchesRedirected;  // creates sent on to a less busy thread
  // Copied from the thread's own state at the end of each service round.
  Counter matches, peers;
  Counter handshakes, handshakesRefusedPerAddress, handshakesRefusedBudget, notEnet;
};

/// One relay thread: an ENet server that answers match-making requests and forwards each game
/// packet of a match to the other seat, on the channel it came on, in order. Several of them
/// (one per thread, each on a port of its own) share one directory.
class RelayServer {
 public:
  RelayServer(RelaySettings settings, std::shared_ptr<DirectoryWorker> directory,
              std::shared_ptr<PasswordWorker> passwords);
  ~RelayServer();
  RelayServer(const RelayServer&) = delete;
  RelayServer& operator=(const RelayServer&) = delete;

  /// Binds the port; false (logged) when it cannot.
  bool Start();
  /// Handles what has arrived and the directory's answers, without waiting; answers how long
  /// ENet's last look over every peer took (its call that found nothing more to hand over).
  std::chrono::steady_clock::duration Service();
  /// The socket the host receives on, for a thread that waits on several hosts at once.
  int socketHandle() const;

  /// The relay's threads, each with its hosts (this one among them), that a new match may be
  /// placed on. Set before the threads run; a create reaching this host goes to the thread
  /// holding the fewest matches, and there to its host holding the fewest.
  void SetPlacement(std::vector<std::vector<const RelayServer*>> threads) {
    placement_ = std::move(threads);
  }
  /// The hosts a thread needs for `limits.maxPeers` (one ENet host holds 4,095 peers, some of
  /// them kept for handshakes), and the limits of each.
  static int HostsFor(const RelayLimits& limits);
  static RelayLimits LimitsOfEachHost(RelayLimits limits, int hosts);
  /// From now on no new match starts here; open matches nobody joined are closed. Any thread.
  void BeginDrain() { draining_ = true; }

  std::size_t matchCount() const { return counters_.matches.get(); }
  std::size_t peerCount() const { return counters_.peers.get(); }
  const RelayCounters& counters() const { return counters_; }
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
  /// A peer as a directory answer finds it again: the slot may hold another peer by then.
  struct PeerRef {
    _ENetPeer* peer = nullptr;
    std::uint64_t serial = 0;
  };

  void OnConnect(_ENetPeer* peer, std::uint32_t version);
  /// A connection that names another protocol version is closed with this relay's version.
  void RefuseVersion(_ENetPeer* peer, std::uint32_t version);
  void OnReceive(_ENetPeer* peer, std::uint8_t channel, _ENetPacket* packet);
  void OnControl(_ENetPeer* peer, const engine::relay::Request& request);
  void List(_ENetPeer* peer, const engine::relay::ListMatchesRequest& r);
  void Create(_ENetPeer* peer, const engine::relay::CreateMatchRequest& r);
  /// Writes a new match to the directory (its password already hashed).
  void Store(PeerRef who, std::uint32_t requestId, DirectoryEntry entry);
  void Created(PeerRef who, std::uint32_t requestId, const DirectoryEntry& entry, bool stored);
  void Join(_ENetPeer* peer, const engine::relay::JoinMatchRequest& r);
  void Joined(PeerRef who, const engine::relay::JoinMatchRequest& r,
              const std::optional<DirectoryEntry>& entry, bool reachable);
  void JoinHere(_ENetPeer* peer, const engine::relay::JoinMatchRequest& r);
  /// The seat of a match held here, its password checked.
  void SitDown(_ENetPeer* peer, const engine::relay::JoinMatchRequest& r);
  /// Whether `password` opens `lock`, answered on this thread: at once when that needs no hash,
  /// else once the password thread has checked it. The peer waits meanwhile.
  void CheckPassword(_ENetPeer* peer, const MatchPassword& lock, const std::string& password,
                     std::function<void(PeerRef who, bool right)> then);
  void WrongPassword(_ENetPeer* peer, std::uint32_t requestId);
  /// A refusal that is nobody's fault: counted by reason, answered with its text.
  void Refuse(_ENetPeer* peer, engine::relay::MatchAnswer::Kind kind, std::uint32_t requestId,
              RefusalReason reason);
  const RelayServer* LeastBusyHost() const;
  void Forward(_ENetPeer* from, std::uint8_t channel, _ENetPacket* packet);
  bool TakeToken(Peer& p);
  void Send(_ENetPeer* peer, const engine::relay::Answer& answer);
  bool SendPacket(_ENetPeer* peer, std::uint8_t channel, _ENetPacket* packet);
  void AnswerMatch(_ENetPeer* peer, engine::relay::MatchAnswer::Kind kind, std::uint32_t requestId,
                   bool success, const std::string& info, MatchId id = 0,
                   const std::string& relayAddress = "", bool heldHere = true);
  /// Disconnects a peer that broke a rule, with the reason in the log.
  void Drop(_ENetPeer* peer, DropReason why, const std::string& reason);
  /// Everything a leaving peer held: its seat (or its whole match), its address count.
  void Release(_ENetPeer* peer);
  /// The seat a peer holds: a host's match ends, a client's seat is freed.
  void LeaveSeat(_ENetPeer* peer);
  /// Draining: matches nobody joined are ended, so their hosts look elsewhere at once.
  void CloseOpenMatches();
  void Unlist(MatchId id);
  void Publish(const DirectoryEntry& entry);
  MatchId NewMatchId() const;
  Peer* PeerOf(_ENetPeer* peer) const;
  Peer* PeerOf(PeerRef who) const;
  PeerRef RefOf(_ENetPeer* peer) const;
  void PublishCounts();

  RelaySettings settings_;
  std::shared_ptr<DirectoryWorker> directory_;
  std::shared_ptr<PasswordWorker> passwords_;
  // Answers of the directory's thread, run by this one.
  std::shared_ptr<WorkQueue> answers_ = std::make_shared<WorkQueue>();
  engine::EnetLibrary enet_;  // before the host: ENet outlives it
  _ENetHost* host_ = nullptr;
  engine::ConnectionGuard guard_;
  std::unordered_map<MatchId, Match> matches_;
  std::unordered_map<_ENetPeer*, std::unique_ptr<Peer>> peers_;
  std::unordered_map<std::uint32_t, int> connectionsPerAddress_;
  std::vector<std::vector<const RelayServer*>> placement_;
  RelayCounters counters_;
  std::atomic<bool> draining_{false};
  bool openMatchesClosed_ = false;
  std::chrono::steady_clock::time_point nextSweep_{};
  bool publicAddressFromListen_ = false;
  std::size_t creating_ = 0;  // creates waiting for the directory
  std::uint64_t nextOrder_ = 0;
  std::uint64_t nextSerial_ = 0;
};

}  // namespace relayd
