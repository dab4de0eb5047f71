#include "RelayServer.h"

#include <enet/enet.h>

#include <algorithm>

#include "SecureRandom.h"
#include "platform/core/Log.h"

namespace relayd {

namespace proto = engine::relay;
using engine::Log;
using engine::Str;
using Clock = std::chrono::steady_clock;
using Kind = proto::MatchAnswer::Kind;

struct RelayServer::Peer {
  std::uint64_t serial = 0;
  std::uint32_t address = 0;
  std::string name;  // "a.b.c.d:port", for log lines
  MatchId match = 0;
  bool isHost = false;
  bool waiting = false;  // a create or join waits for the directory
  int matchesCreated = 0;
  int wrongPasswords = 0;
  double tokens = 0;
  Clock::time_point lastRefill;
};

namespace {

// Events handled in one service round before the directory's answers get their turn, so a
// busy thread still answers creates and joins within a round.
constexpr int kEventsPerRound = 4096;
constexpr int kSocketBufferBytes = 8 << 20;
// Half-open handshakes get their short time-out this often; the guard's pass reads every peer
// slot, too much for every round of a thread holding thousands of peers.
constexpr auto kSweepEvery = std::chrono::milliseconds(20);

std::string AddressText(const ENetAddress& a) {
  char ip[64] = "?";
  enet_address_get_host_ip(&a, ip, sizeof ip);
  return Str(ip, ":", a.port);
}

std::uint64_t WallMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int Index(auto e) { return static_cast<int>(e); }

}  // namespace

const char* DropReasonName(DropReason reason) {
  static constexpr const char* kNames[] = {
      "packet_size",          "rate",       "malformed",       "too_many_matches",
      "too_many_connections", "relay_full", "wrong_passwords", "slow_receiver",
      "protocol_version"};
  return kNames[Index(reason)];
}

const char* RefusalReasonName(RefusalReason reason) {
  static constexpr const char* kNames[] = {"directory_unavailable", "draining", "relay_full"};
  return kNames[Index(reason)];
}

namespace {

// What the device is told; the game shows it as it stands.
const char* RefusalText(RefusalReason reason) {
  switch (reason) {
    case RefusalReason::DirectoryUnavailable:
      return "the match directory is unavailable";
    case RefusalReason::Draining:
      return "the relay is shutting down";
    default:
      return "the relay is full";
  }
}

}  // namespace

RelayServer::RelayServer(RelaySettings settings, std::shared_ptr<DirectoryWorker> directory,
                         std::shared_ptr<PasswordWorker> passwords)
    : settings_(std::move(settings)),
      directory_(std::move(directory)),
      passwords_(std::move(passwords)),
      guard_(settings_.limits.handshakes) {
  publicAddressFromListen_ = settings_.publicAddress.empty();
}

RelayServer::~RelayServer() {
  for (auto& [id, match] : matches_) Unlist(id);
  // Every device hears at once that the relay is gone (rather than after its time-out), so a
  // match cut short ends on both screens together.
  for (auto& [peer, p] : peers_) enet_peer_disconnect_now(peer, 0);
  if (host_) enet_host_flush(host_);
  guard_.Detach();
  if (host_) enet_host_destroy(host_);
}

int RelayServer::HostsFor(const RelayLimits& limits) {
  const std::size_t slots = ENET_PROTOCOL_MAXIMUM_PEER_ID;
  const std::size_t room = engine::ConnectionGuard(limits.handshakes).HalfOpenRoom();
  // A handshake budget too large to leave room for in one host takes half of each host (Start
  // warns of it) rather than spreading a thread's peers over hundreds of ports.
  const std::size_t perHost = slots - std::min(room, slots / 2);
  const auto peers = static_cast<std::size_t>(std::max(1, limits.maxPeers));
  return static_cast<int>((peers + perHost - 1) / perHost);
}

RelayLimits RelayServer::LimitsOfEachHost(RelayLimits limits, int hosts) {
  hosts = std::max(1, hosts);
  limits.maxPeers = (std::max(1, limits.maxPeers) + hosts - 1) / hosts;
  limits.maxMatches = (limits.maxMatches + hosts - 1) / hosts;
  return limits;
}

bool RelayServer::Start() {
  if (!enet_.ready()) return false;
  ENetAddress address{};
  if (enet_address_set_host(&address, settings_.listenHost.c_str()) != 0) {
    Log::Error(Str("relay: cannot resolve listen address ", settings_.listenHost));
    return false;
  }
  address.port = settings_.port;
  // Slots past the peers the relay serves are room for half-open handshakes, so that forged
  // requests waiting out their short time-out never take a real device's place.
  const auto served = static_cast<std::size_t>(std::max(1, settings_.limits.maxPeers));
  const auto peers =
      std::min<std::size_t>(served + guard_.HalfOpenRoom(), ENET_PROTOCOL_MAXIMUM_PEER_ID);
  if (peers < served + guard_.HalfOpenRoom())
    Log::Warn(Str("relay: ENet holds ", ENET_PROTOCOL_MAXIMUM_PEER_ID, " peers at most, so ",
                  peers - std::min(peers, served), " slots are left for handshakes instead of ",
                  guard_.HalfOpenRoom(),
                  "; a flood of connection requests may keep devices out "
                  "(lower --max-peers or --handshakes-per-second)"));
  host_ = enet_host_create(&address, peers, proto::kChannelCount, 0, 0);
  if (!host_) {
    Log::Error(Str("relay: cannot listen on ", settings_.listenHost, ":", settings_.port));
    return false;
  }
  // ENet itself refuses to reassemble anything much larger than our own limit, so a peer
  // cannot make the relay buffer megabytes before the size check sees the packet.
  // A thread carrying thousands of matches takes in tens of thousands of datagrams a second; a
  // moment off the CPU must not overflow the socket (a lost reliable packet waits for ENet's
  // resend, tens of milliseconds). The kernel caps this at net.core.rmem_max / wmem_max.
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
  host_->maximumPacketSize = settings_.limits.maxPacketBytes * 2 + 1024;
  host_->maximumWaitingData = settings_.limits.maxPacketBytes * 16 + 65536;
  guard_.Attach(host_);
  if (publicAddressFromListen_)
    settings_.publicAddress = Str(settings_.listenHost, ":", boundPort());
  return true;
}

std::uint16_t RelayServer::boundPort() const { return host_ ? host_->address.port : 0; }

int RelayServer::socketHandle() const { return host_ ? static_cast<int>(host_->socket) : -1; }

Clock::duration RelayServer::Service() {
  if (!host_) return {};
  answers_->RunAll();
  ENetEvent ev;
  Clock::duration look{};
  for (int n = 0; n < kEventsPerRound; ++n) {
    const auto start = Clock::now();
    if (enet_host_service(host_, &ev, 0) <= 0) {
      look = Clock::now() - start;
      break;
    }
    switch (ev.type) {
      case ENET_EVENT_TYPE_CONNECT:
        OnConnect(ev.peer, ev.data);
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        OnReceive(ev.peer, ev.channelID, ev.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        Release(ev.peer);
        break;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
  // ENet tells every connected peer the host's bandwidth again, a reliable command each, in the
  // second after any peer connects or leaves; this host's bandwidth is unlimited and each peer
  // heard so when it connected, so on a thread of thousands of peers with devices coming and
  // going that is only a burst of thousands of datagrams (and their acknowledgements) a second.
  host_->recalculateBandwidthLimits = 0;
  if (const auto now = Clock::now(); now >= nextSweep_) {
    guard_.Sweep();
    nextSweep_ = now + kSweepEvery;
  }
  answers_->RunAll();
  if (draining_ && !openMatchesClosed_) CloseOpenMatches();
  PublishCounts();
  return look;
}

void RelayServer::PublishCounts() {
  counters_.matches.Set(matches_.size());
  counters_.peers.Set(peers_.size());
  const auto& g = guard_.counters();
  counters_.handshakes.Set(g.attempts);
  counters_.handshakesRefusedPerAddress.Set(g.refusedPerAddress);
  counters_.handshakesRefusedBudget.Set(g.refusedBudget);
  counters_.notEnet.Set(g.notEnet);
}

RelayServer::Peer* RelayServer::PeerOf(ENetPeer* peer) const {
  auto it = peers_.find(peer);
  return it == peers_.end() ? nullptr : it->second.get();
}

RelayServer::Peer* RelayServer::PeerOf(PeerRef who) const {
  Peer* p = PeerOf(who.peer);
  return p && p->serial == who.serial ? p : nullptr;
}

RelayServer::PeerRef RelayServer::RefOf(ENetPeer* peer) const {
  Peer* p = PeerOf(peer);
  return {peer, p ? p->serial : 0};
}

void RelayServer::OnConnect(ENetPeer* peer, std::uint32_t version) {
  if (version != proto::kProtocolVersion) return RefuseVersion(peer, version);
  auto p = std::make_unique<Peer>();
  p->serial = ++nextSerial_;
  p->address = peer->address.host;
  p->name = AddressText(peer->address);
  p->tokens = settings_.limits.packetBurst;
  p->lastRefill = Clock::now();
  // Short timeouts: a peer that stops answering stops holding a seat (and the memory queued
  // for it) within seconds.
  enet_peer_timeout(peer, 0, 3000, 6000);
  const int count = ++connectionsPerAddress_[p->address];
  peers_[peer] = std::move(p);
  if (peers_.size() > static_cast<std::size_t>(settings_.limits.maxPeers))
    Drop(peer, DropReason::RelayFull,
         Str("the relay is full (", settings_.limits.maxPeers, " connections)"));
  else if (count > settings_.limits.connectionsPerAddress)
    Drop(
        peer, DropReason::TooManyConnections,
        Str("more than ", settings_.limits.connectionsPerAddress, " connections from one address"));
}

void RelayServer::RefuseVersion(ENetPeer* peer, std::uint32_t version) {
  Log::Warn(Str("relay: refusing ", AddressText(peer->address), ": it speaks protocol version ",
                version, ", this relay ", proto::kProtocolVersion));
  counters_.peersDropped.Add();
  counters_.dropsBy[Index(DropReason::ProtocolVersion)].Add();
  // Held by no record, so whatever it sends before the close is thrown away; the close itself
  // goes reliably, so the device hears why rather than timing out.
  enet_peer_disconnect(peer, proto::kProtocolVersion);
}

bool RelayServer::TakeToken(Peer& p) {
  const auto now = Clock::now();
  const double elapsed = std::chrono::duration<double>(now - p.lastRefill).count();
  p.lastRefill = now;
  // Tokens come back with time, up to packetBurst: at 100 packets a second, 50 ms of quiet returns
  // 5. Each packet then costs one, so short bursts pass while a steady excess runs dry.
  p.tokens = std::min(settings_.limits.packetBurst,
                      p.tokens + elapsed * settings_.limits.packetsPerSecond);
  if (p.tokens < 1) return false;
  p.tokens -= 1;
  return true;
}

void RelayServer::OnReceive(ENetPeer* peer, std::uint8_t channel, ENetPacket* packet) {
  counters_.packetsIn.Add();
  counters_.bytesIn.Add(packet->dataLength);
  Peer* p = PeerOf(peer);
  if (!p) {
    enet_packet_destroy(packet);
    return;
  }
  if (packet->dataLength > settings_.limits.maxPacketBytes) {
    const std::size_t size = packet->dataLength;
    enet_packet_destroy(packet);
    Drop(peer, DropReason::PacketSize,
         Str("packet of ", size, " bytes (limit ", settings_.limits.maxPacketBytes, ")"));
    return;
  }
  if (!TakeToken(*p)) {
    enet_packet_destroy(packet);
    Drop(peer, DropReason::Rate,
         Str("more than ", settings_.limits.packetsPerSecond, " packets a second"));
    return;
  }
  if (channel != proto::kControlChannel) {
    Forward(peer, channel, packet);
    return;
  }
  auto request = proto::DecodeRequest({packet->data, packet->dataLength});
  const std::size_t size = packet->dataLength;
  enet_packet_destroy(packet);
  if (!request) {
    Drop(peer, DropReason::Malformed, Str("malformed control message (", size, " bytes)"));
    return;
  }
  OnControl(peer, *request);
}

bool RelayServer::SendPacket(ENetPeer* peer, std::uint8_t channel, ENetPacket* packet) {
  const std::size_t size = packet->dataLength;
  if (enet_peer_send(peer, channel, packet) != 0) return false;
  counters_.packetsOut.Add();
  counters_.bytesOut.Add(size);
  return true;
}

void RelayServer::Forward(ENetPeer* from, std::uint8_t channel, ENetPacket* packet) {
  Peer* p = PeerOf(from);
  auto it = p && p->match ? matches_.find(p->match) : matches_.end();
  ENetPeer* to = nullptr;
  if (it != matches_.end()) to = p->isHost ? it->second.client : it->second.host;
  if (!to) {
    counters_.packetsDropped.Add();
    enet_packet_destroy(packet);
    return;
  }
  // The received packet goes on as it is (no copy); only the delivery kind is ours to set, so a
  // peer cannot make the other side's game channel unreliable or its sync channel reliable.
  packet->flags = channel == proto::kGameChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
  if (!SendPacket(to, channel, packet)) {
    counters_.packetsDropped.Add();
    enet_packet_destroy(packet);
    return;
  }
  counters_.packetsRelayed.Add();
  const std::size_t queued = enet_list_size(&to->outgoingCommands);
  if (queued > settings_.limits.maxQueuedPackets)
    Drop(to, DropReason::SlowReceiver, Str("cannot keep up: ", queued, " packets waiting for it"));
}

// The request holds one alternative, so at most one of these branches runs. A peer that asks to
// leave gets no answer itself and keeps its connection.
void RelayServer::OnControl(ENetPeer* peer, const proto::Request& request) {
  if (auto* list = std::get_if<proto::ListMatchesRequest>(&request)) List(peer, *list);
  if (auto* create = std::get_if<proto::CreateMatchRequest>(&request)) Create(peer, *create);
  if (auto* join = std::get_if<proto::JoinMatchRequest>(&request)) Join(peer, *join);
  if (std::holds_alternative<proto::LeaveMatchRequest>(request)) LeaveSeat(peer);
}

void RelayServer::List(ENetPeer* peer, const proto::ListMatchesRequest& r) {
  directory_->Post([answers = answers_, this, who = RefOf(peer), r](MatchDirectory& d) {
    auto entries = d.List(r);
    answers->Post([this, who, r, entries = std::move(entries)] {
      if (!PeerOf(who)) return;
      proto::MatchListAnswer answer{r.requestId};
      if (entries) {
        answer.success = true;
        for (const DirectoryEntry& e : *entries) answer.matches.push_back(e.Summary());
      } else {
        answer.extendedInfo = RefusalText(RefusalReason::DirectoryUnavailable);
      }
      Send(who.peer, answer);
    });
  });
}

void RelayServer::Refuse(ENetPeer* peer, Kind kind, std::uint32_t requestId, RefusalReason reason) {
  counters_.refusedBy[Index(reason)].Add();
  AnswerMatch(peer, kind, requestId, false, RefusalText(reason));
}

const RelayServer* RelayServer::LeastBusyHost() const {
  // Ties go to this host (and its thread): a device then needs no second connection.
  const std::vector<const RelayServer*>* thread = nullptr;
  std::size_t fewest = 0;
  for (const auto& t : placement_) {
    std::size_t matches = 0;
    bool mine = false;
    for (const RelayServer* h : t) {
      matches += h->matchCount();
      mine |= h == this;
    }
    if (!thread || matches < fewest || (matches == fewest && mine)) {
      thread = &t;
      fewest = matches;
    }
  }
  if (!thread) return this;
  const RelayServer* best = nullptr;
  for (const RelayServer* h : *thread)
    if (!best || h->matchCount() < best->matchCount() ||
        (h == this && h->matchCount() == best->matchCount()))
      best = h;
  return best;
}

void RelayServer::Create(ENetPeer* peer, const proto::CreateMatchRequest& r) {
  Peer* p = PeerOf(peer);
  if (p->match || p->waiting)
    return AnswerMatch(peer, Kind::Created, r.requestId, false, "already in a match");
  if (r.size != 2)
    return AnswerMatch(peer, Kind::Created, r.requestId, false, "a match has two seats");
  if (draining_) return Refuse(peer, Kind::Created, r.requestId, RefusalReason::Draining);
  if (++p->matchesCreated > settings_.limits.matchesPerConnection)
    return Drop(peer, DropReason::TooManyMatches,
                Str("more than ", settings_.limits.matchesPerConnection,
                    " matches created on one connection"));
  if (!directory_->health().reachable)
    return Refuse(peer, Kind::Created, r.requestId, RefusalReason::DirectoryUnavailable);
  // The device is sent to the least busy thread's least busy host, which then creates the
  // match itself.
  if (const RelayServer* there = LeastBusyHost(); there != this) {
    counters_.matchesRedirected.Add();
    return AnswerMatch(peer, Kind::Created, r.requestId, true, "", 0, there->publicAddress(),
                       false);
  }
  if (matches_.size() + creating_ >= settings_.limits.maxMatches)
    return Refuse(peer, Kind::Created, r.requestId, RefusalReason::RelayFull);

  DirectoryEntry e;
  e.id = NewMatchId();
  e.name = r.name;
  e.maxSize = r.size;
  e.seatsTaken = 1;
  e.advertised = r.advertise;
  e.skill = r.skill;
  e.domain = r.domain;
  e.relayAddress = settings_.publicAddress;
  e.order = nextOrder_ = std::max(nextOrder_ + 1, WallMicros());
  p->waiting = true;
  ++creating_;
  if (r.password.empty()) return Store(RefOf(peer), r.requestId, std::move(e));
  passwords_->Hash(
      r.password, answers_,
      [this, who = RefOf(peer), id = r.requestId, e](std::optional<MatchPassword> hash) {
        if (!hash) {
          Log::Error("relay: no memory to hash a match password");
          --creating_;
          Peer* p = PeerOf(who);
          if (!p) return;
          p->waiting = false;
          return Refuse(who.peer, Kind::Created, id, RefusalReason::RelayFull);
        }
        DirectoryEntry locked = e;
        locked.password = std::move(*hash);
        Store(who, id, std::move(locked));
      });
}

void RelayServer::Store(PeerRef who, std::uint32_t requestId, DirectoryEntry e) {
  directory_->Post([answers = answers_, this, who, id = requestId, e](MatchDirectory& d) mutable {
    // Ids are random 64-bit numbers; one already taken by another relay is drawn again.
    for (int i = 0; i < 4 && d.Find(e.id); ++i) e.id = SecureRandomU64() | 1;
    const bool stored = d.Put(e);
    if (!stored) d.Remove(e.id);  // a refused match is never written again later
    answers->Post([this, who, id, e, stored] { Created(who, id, e, stored); });
  });
}

void RelayServer::Created(PeerRef who, std::uint32_t requestId, const DirectoryEntry& e,
                          bool stored) {
  --creating_;
  Peer* p = PeerOf(who);
  if (p) p->waiting = false;
  if (!p || !stored || draining_) {
    if (stored) Unlist(e.id);
    if (p)
      Refuse(who.peer, Kind::Created, requestId,
             stored ? RefusalReason::Draining : RefusalReason::DirectoryUnavailable);
    return;
  }
  Match match;
  match.host = who.peer;
  match.entry = e;
  matches_.emplace(e.id, std::move(match));
  p->match = e.id;
  p->isHost = true;
  counters_.matchesCreated.Add();
  Log::Info(Str("relay: match ", proto::MatchIdText(e.id), " created by ", p->name));
  AnswerMatch(who.peer, Kind::Created, requestId, true, "", e.id, settings_.publicAddress);
}

void RelayServer::Join(ENetPeer* peer, const proto::JoinMatchRequest& r) {
  Peer* p = PeerOf(peer);
  if (p->match || p->waiting)
    return AnswerMatch(peer, Kind::Joined, r.requestId, false, "already in a match");
  if (draining_) return Refuse(peer, Kind::Joined, r.requestId, RefusalReason::Draining);
  if (matches_.contains(r.id)) return JoinHere(peer, r);

  // Not held here: another relay of the directory (or another thread of this one) may hold it.
  p->waiting = true;
  directory_->Post([answers = answers_, this, who = RefOf(peer), r](MatchDirectory& d) {
    auto entry = d.Find(r.id);
    const bool reachable = d.reachable();
    answers->Post([this, who, r, entry, reachable] { Joined(who, r, entry, reachable); });
  });
}

void RelayServer::Joined(PeerRef who, const proto::JoinMatchRequest& r,
                         const std::optional<DirectoryEntry>& entry, bool reachable) {
  Peer* p = PeerOf(who);
  if (!p) return;
  p->waiting = false;
  ENetPeer* peer = who.peer;
  if (draining_) return Refuse(peer, Kind::Joined, r.requestId, RefusalReason::Draining);
  if (!entry && !reachable)
    return Refuse(peer, Kind::Joined, r.requestId, RefusalReason::DirectoryUnavailable);
  // The password and the free seat are checked here too, so a device is only sent on for a
  // join that can succeed there.
  if (!entry || entry->relayAddress == settings_.publicAddress)
    return AnswerMatch(peer, Kind::Joined, r.requestId, false, "no such match");
  CheckPassword(
      peer, entry->password, r.password, [this, r, entry = *entry](PeerRef who, bool right) {
        if (!right) return WrongPassword(who.peer, r.requestId);
        if (entry.seatsTaken >= entry.maxSize)
          return AnswerMatch(who.peer, Kind::Joined, r.requestId, false, "the match is full");
        AnswerMatch(who.peer, Kind::Joined, r.requestId, true, "", r.id, entry.relayAddress, false);
      });
}

void RelayServer::CheckPassword(ENetPeer* peer, const MatchPassword& lock,
                                const std::string& password,
                                std::function<void(PeerRef who, bool right)> then) {
  const PeerRef who = RefOf(peer);
  if (!lock.CheckCostsAHash(password)) return then(who, lock.Matches(password));
  PeerOf(who)->waiting = true;
  passwords_->Check(lock, password, answers_, [this, who, then = std::move(then)](bool right) {
    Peer* p = PeerOf(who);
    if (!p) return;
    p->waiting = false;
    then(who, right);
  });
}

void RelayServer::WrongPassword(ENetPeer* peer, std::uint32_t requestId) {
  Peer* p = PeerOf(peer);
  if (++p->wrongPasswords > settings_.limits.wrongPasswordsPerConnection)
    return Drop(peer, DropReason::WrongPasswords, "too many wrong match passwords");
  AnswerMatch(peer, Kind::Joined, requestId, false, "wrong password");
}

void RelayServer::JoinHere(ENetPeer* peer, const proto::JoinMatchRequest& r) {
  CheckPassword(peer, matches_.at(r.id).entry.password, r.password,
                [this, r](PeerRef who, bool right) {
                  if (!right) return WrongPassword(who.peer, r.requestId);
                  SitDown(who.peer, r);
                });
}

void RelayServer::SitDown(ENetPeer* peer, const proto::JoinMatchRequest& r) {
  // The hash took its time: the match may have ended or the relay begun to drain meanwhile.
  if (draining_) return Refuse(peer, Kind::Joined, r.requestId, RefusalReason::Draining);
  auto it = matches_.find(r.id);
  if (it == matches_.end())
    return AnswerMatch(peer, Kind::Joined, r.requestId, false, "no such match");
  Match& match = it->second;
  Peer* p = PeerOf(peer);
  if (match.client) return AnswerMatch(peer, Kind::Joined, r.requestId, false, "the match is full");
  if (match.begun)
    return AnswerMatch(peer, Kind::Joined, r.requestId, false, "the match has begun");
  match.client = peer;
  match.begun = true;
  match.entry.seatsTaken = 2;
  Publish(match.entry);
  p->match = match.entry.id;
  p->isHost = false;
  Log::Info(Str("relay: ", p->name, " joined match ", proto::MatchIdText(match.entry.id)));
  AnswerMatch(peer, Kind::Joined, r.requestId, true, "", match.entry.id, settings_.publicAddress);
  Send(match.host, proto::SeatNotice{true});
}

void RelayServer::Publish(const DirectoryEntry& entry) {
  directory_->Post([entry](MatchDirectory& d) { d.Put(entry); });
}

void RelayServer::Unlist(MatchId id) {
  directory_->Post([id](MatchDirectory& d) { d.Remove(id); });
}

void RelayServer::Send(ENetPeer* peer, const proto::Answer& answer) {
  auto bytes = proto::Encode(answer);
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
  if (packet && !SendPacket(peer, proto::kControlChannel, packet)) enet_packet_destroy(packet);
}

void RelayServer::AnswerMatch(ENetPeer* peer, Kind kind, std::uint32_t requestId, bool success,
                              const std::string& info, MatchId id, const std::string& relayAddress,
                              bool heldHere) {
  Send(peer, proto::MatchAnswer{kind, requestId, success, info, id, relayAddress, heldHere});
}

void RelayServer::Drop(ENetPeer* peer, DropReason why, const std::string& reason) {
  Peer* p = PeerOf(peer);
  Log::Warn(Str("relay: dropping ", p ? p->name : AddressText(peer->address), ": ", reason));
  counters_.peersDropped.Add();
  counters_.dropsBy[Index(why)].Add();
  Release(peer);
  enet_peer_disconnect_now(peer, 0);
}

void RelayServer::Release(ENetPeer* peer) {
  if (!PeerOf(peer)) return;
  // Has to run while the peer is still in peers_, where LeaveSeat looks it up.
  LeaveSeat(peer);
  // The extracted node keeps the Peer alive until the end of the method, since its address is
  // still needed. An address whose count reaches zero is erased, so the map does not grow with
  // past visitors.
  auto node = peers_.extract(peer);
  Peer& p = *node.mapped();
  if (--connectionsPerAddress_[p.address] <= 0) connectionsPerAddress_.erase(p.address);
}

void RelayServer::LeaveSeat(ENetPeer* peer) {
  Peer* seated = PeerOf(peer);
  if (!seated) return;
  Peer& p = *seated;
  auto it = p.match ? matches_.find(p.match) : matches_.end();
  p.match = 0;
  if (it == matches_.end()) return;
  Match& match = it->second;
  if (p.isHost) {
    // The host's leaving ends the match: the client hears it, then its connection closes once
    // what was already queued for it has gone out.
    if (match.client) {
      if (Peer* c = PeerOf(match.client)) c->match = 0;
      Send(match.client, proto::SeatNotice{false});
      enet_peer_disconnect_later(match.client, 0);
    }
    Unlist(it->first);
    Log::Info(
        Str("relay: match ", proto::MatchIdText(it->first), " ended (host ", p.name, " left)"));
    matches_.erase(it);
    counters_.matchesEnded.Add();
    return;
  }
  // A client's leaving ends the match as the host's device sees it (a draw or a verdict, never a
  // new opponent): the seat stays empty and the match unlisted, so the next device searching
  // does not sit down in front of a result screen. The host's seat stays until it leaves.
  match.client = nullptr;
  Unlist(it->first);
  Send(match.host, proto::SeatNotice{false});
  Log::Info(Str("relay: ", p.name, " left match ", proto::MatchIdText(it->first),
                "; it is not offered again"));
}

void RelayServer::CloseOpenMatches() {
  openMatchesClosed_ = true;
  std::vector<ENetPeer*> hosts;
  for (auto& [id, match] : matches_)
    if (!match.begun) hosts.push_back(match.host);
  for (ENetPeer* host : hosts) {
    Release(host);
    enet_peer_disconnect_later(host, 0);
  }
  if (!hosts.empty())
    Log::Info(Str("relay: draining; ", hosts.size(), " matches nobody had joined are closed"));
}

MatchId RelayServer::NewMatchId() const {
  for (;;) {
    MatchId id = SecureRandomU64();
    if (id != 0 && !matches_.contains(id)) return id;
  }
}

}  // namespace relayd
