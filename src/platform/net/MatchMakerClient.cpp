/*
 * Keeps one connection to a relay and a queue of requests, and turns the relay's answers into
 * callbacks. A request is queued with a deadline, sent once the handshake is done, matched to its
 * answer by id, and taken out of the queue just before its callback runs. An answer may name
 * another relay; the client then drops the current one and repeats the request there, once. Game
 * packets pass only while match_ is set. Callbacks may call back into this object, so its state
 * can change under the code that runs them.
 */
#include "platform/net/MatchMakerClient.h"

#include <enet/enet.h>

#include "platform/core/Log.h"
#include "platform/net/EnetLibrary.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

bool IsGameChannel(std::uint8_t channel) {
  return channel == relay::kGameChannel || channel == relay::kSyncChannel;
}

}  // namespace

struct MatchMakerClient::Connection {
  EnetLibrary enet;  // first: ENet outlives the host below
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
  bool connected = false;

  ~Connection() {
    if (peer && connected) {
      enet_peer_disconnect_now(peer, 0);
      enet_host_flush(host);
    }
    if (host) enet_host_destroy(host);
  }
};

MatchMakerClient::MatchMakerClient(Settings settings) : settings_(std::move(settings)) {}

MatchMakerClient::~MatchMakerClient() {
  // Nobody is left to hear the answers of requests still pending.
  pending_.clear();
  events_ = {};
  conn_.reset();
}

void MatchMakerClient::ListMatches(std::uint32_t page, std::uint32_t pageSize,
                                   const std::string& nameFilter, bool filterOutPrivate,
                                   std::int32_t skill, std::int32_t domain, ListCallback callback) {
  relay::ListMatchesRequest r{nextRequestId_++, page,  pageSize, nameFilter,
                              filterOutPrivate, skill, domain};
  Enqueue(std::move(r), std::move(callback), nullptr);
}

void MatchMakerClient::CreateMatch(const std::string& name, std::uint32_t size, bool advertise,
                                   const std::string& password, const std::string& publicAddress,
                                   const std::string& privateAddress, std::int32_t skill,
                                   std::int32_t domain, MatchCallback callback) {
  relay::CreateMatchRequest r{nextRequestId_++, name,           size,  advertise, password,
                              publicAddress,    privateAddress, skill, domain};
  Enqueue(std::move(r), nullptr, std::move(callback));
}

void MatchMakerClient::JoinMatch(relay::MatchId networkId, const std::string& password,
                                 const std::string& publicAddress,
                                 const std::string& privateAddress, std::int32_t skill,
                                 std::int32_t domain, MatchCallback callback) {
  relay::JoinMatchRequest r{nextRequestId_++, networkId, password, publicAddress,
                            privateAddress,   skill,     domain};
  Enqueue(std::move(r), nullptr, std::move(callback));
}

// The deadline starts here, so it covers connecting as well as waiting for the answer. If no
// connection can be started, every queued request fails at once and the callback runs before this
// method returns.
void MatchMakerClient::Enqueue(relay::Request request, ListCallback onList, MatchCallback onMatch) {
  pending_.push_back(Pending{std::move(request), std::move(onList), std::move(onMatch),
                             Clock::now() + settings_.timeLimit});
  if (!EnsureConnection()) {
    FailAll("the relay cannot be reached");
    return;
  }
  SendPending();
}

// True means a peer exists, perhaps still in its handshake; SendPending then does nothing until
// Poll sees the connect event. The peer kept may be a relay that a redirect led to, not the one in
// the settings.
bool MatchMakerClient::EnsureConnection() {
  if (conn_ && conn_->peer) return true;
  ConnectTo(settings_.relayHost, settings_.relayPort);
  return conn_ && conn_->peer;
}

void MatchMakerClient::ConnectTo(const std::string& host, std::uint16_t port) {
  if (!conn_) {
    conn_ = std::make_unique<Connection>();
    // Two peer slots: a join redirected to another relay opens the second while the first
    // is still being dropped.
    ENetAddress local{};
    const bool bind = !settings_.bindHost.empty() &&
                      enet_address_set_host(&local, settings_.bindHost.c_str()) == 0;
    conn_->host = enet_host_create(bind ? &local : nullptr, 2, relay::kChannelCount, 0, 0);
    if (!conn_->host) {
      Log::Error("match maker: could not open a socket");
      conn_.reset();
      return;
    }
  }
  // This form of disconnect raises no event, so OnDisconnected does not run and a redirected
  // request in the queue is not failed.
  if (conn_->peer) enet_peer_disconnect_now(conn_->peer, 0);
  conn_->peer = nullptr;
  conn_->connected = false;
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) {
    Log::Warn(Str("match maker: unknown relay host ", host));
    return;
  }
  address.port = port;
  conn_->peer =
      enet_host_connect(conn_->host, &address, relay::kChannelCount, relay::kProtocolVersion);
  if (!conn_->peer) {
    Log::Warn("match maker: no free connection slot");
    return;
  }
  // A relay that stops answering is given up within six seconds of the wall clock (ENet's own
  // default waits up to thirty), so a match it carried ends while the players still watch.
  enet_peer_timeout(conn_->peer, 0, 3000, 6000);
}

void MatchMakerClient::Poll(int waitMs) {
  if (conn_ && conn_->host) {
    ENetEvent ev;
    int timeout = waitMs;
    // conn_ is tested on each round because a callback may call Stop, which destroys the
    // connection. Only the first wait may block.
    while (conn_ && enet_host_service(conn_->host, &ev, timeout) > 0) {
      timeout = 0;
      if (ev.peer != conn_->peer) {
        if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
        continue;
      }
      switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT:
          conn_->connected = true;
          SendPending();
          break;
        case ENET_EVENT_TYPE_RECEIVE: {
          // A view into the packet, which is freed below; a handler must copy what it wants to
          // keep.
          std::span<const std::uint8_t> bytes(ev.packet->data, ev.packet->dataLength);
          if (ev.channelID == relay::kControlChannel) {
            OnControl(bytes);
          } else if (match_ && IsGameChannel(ev.channelID) && events_.onPacket) {
            events_.onPacket(ev.channelID, bytes);
          }
          enet_packet_destroy(ev.packet);
          break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
          OnDisconnected(ev.data);
          break;
        case ENET_EVENT_TYPE_NONE:
          break;
      }
    }
  }
  // Runs after reading, so an answer that arrived late but in this round still counts.
  ExpireRequests();
}

int MatchMakerClient::socketHandle() const {
  return conn_ && conn_->host ? static_cast<int>(conn_->host->socket) : -1;
}

bool MatchMakerClient::Send(std::uint8_t channel, std::span<const std::uint8_t> bytes) {
  if (!match_ || !IsGameChannel(channel) || !conn_ || !conn_->connected) return false;
  const enet_uint32 flags = channel == relay::kGameChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
  if (!packet || enet_peer_send(conn_->peer, channel, packet) != 0) {
    if (packet) enet_packet_destroy(packet);
    return false;
  }
  enet_host_flush(conn_->host);
  return true;
}

void MatchMakerClient::LeaveMatch() {
  if (!match_) return;
  // The seat is given up locally first, so this holds even when no connection is left to tell the
  // relay. The message is not queued as a request, since no answer is awaited.
  match_.reset();
  otherSeatPresent_ = false;
  if (!conn_ || !conn_->connected) return;
  auto bytes = relay::Encode(relay::Request(relay::LeaveMatchRequest{}));
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
  if (packet && enet_peer_send(conn_->peer, relay::kControlChannel, packet) != 0)
    enet_packet_destroy(packet);
  enet_host_flush(conn_->host);
}

std::uint32_t MatchMakerClient::roundTripMs() const {
  return conn_ && conn_->connected ? conn_->peer->roundTripTime : 0;
}

void MatchMakerClient::Stop() {
  // Connection and match go before the callbacks run, so a callback already sees the client out of
  // its match. onRelayLost is not raised.
  conn_.reset();
  match_.reset();
  otherSeatPresent_ = false;
  FailAll("match making stopped");
}

// Called for a new request and again when the handshake completes. The sent flag keeps a request
// from going out twice; one that could not be sent is tried again on the next call.
void MatchMakerClient::SendPending() {
  if (!conn_ || !conn_->connected) return;
  for (Pending& p : pending_) {
    if (p.sent) continue;
    auto bytes = relay::Encode(p.request);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet && enet_peer_send(conn_->peer, relay::kControlChannel, packet) == 0) {
      p.sent = true;
    } else if (packet) {
      enet_packet_destroy(packet);
    }
  }
  enet_host_flush(conn_->host);
}

void MatchMakerClient::OnControl(std::span<const std::uint8_t> bytes) {
  auto answer = relay::DecodeAnswer(bytes);
  if (!answer) {
    Log::Warn(Str("match maker: the relay sent a malformed message (", bytes.size(), " bytes)"));
    return;
  }
  if (auto* list = std::get_if<relay::MatchListAnswer>(&*answer)) {
    // The answer is dropped when no sent request has its id, as after an expiry, or when the
    // request was a create or join.
    auto it = FindPending(list->requestId);
    if (it != pending_.end() && it->onList)
      Answer(*it, list->success, list->extendedInfo, list->matches, {});
  } else if (auto* match = std::get_if<relay::MatchAnswer>(&*answer)) {
    OnMatchAnswer(*match);
  } else if (auto* seat = std::get_if<relay::SeatNotice>(&*answer)) {
    if (!match_) return;
    otherSeatPresent_ = seat->otherSeatJoined;
    // A client whose host left has no match any more (the relay closes the connection next).
    if (!seat->otherSeatJoined && !match_->isHost) match_.reset();
    auto& handler = seat->otherSeatJoined ? events_.onOtherSeatJoined : events_.onOtherSeatLeft;
    if (handler) handler();
  }
}

void MatchMakerClient::OnMatchAnswer(const relay::MatchAnswer& answer) {
  auto it = FindPending(answer.requestId);
  if (it == pending_.end() || !it->onMatch) return;
  const bool isJoin = std::holds_alternative<relay::JoinMatchRequest>(it->request);
  if (answer.success && !answer.heldHere) {
    // The match lives (a join) or is to live (a create) on another relay of the same directory,
    // or on another thread of this one: ask there, once.
    auto target = relay::ParseHostPort(answer.relayAddress);
    // One redirect per request, so two relays naming each other cannot send it back and forth.
    if (it->redirected || !target) {
      Answer(*it, false, "the match is held by a relay that cannot be reached", {}, {});
      return;
    }
    // Taken out first, so that FailAll fails only the other requests, whose connection is about to
    // be dropped.
    Pending moved = std::move(*it);
    pending_.erase(it);
    FailAll("the match is held by another relay");
    moved.redirected = true;
    // Marked unsent so that SendPending sends it, under the same id, once the new handshake is
    // done. With a 5000 ms limit, a redirect after 1200 ms lets the request run to 6200 ms in all.
    moved.sent = false;
    moved.deadline = Clock::now() + settings_.timeLimit;
    pending_.push_back(std::move(moved));
    Log::Info(
        isJoin ? Str("match maker: match held by ", answer.relayAddress, ", joining there")
               : Str("match maker: match to be held by ", answer.relayAddress, ", creating there"));
    ConnectTo(target->host, target->port);
    return;
  }
  MatchInfo info{answer.id, answer.relayAddress, answer.kind == relay::MatchAnswer::Kind::Created};
  if (answer.success) {
    // Set before the callback, which can therefore use Send and match() straight away. A joiner
    // finds the host present (true); a creator waits for the seat notice (false).
    match_ = info;
    otherSeatPresent_ = !info.isHost;
  }
  Answer(*it, answer.success, answer.extendedInfo, {}, info);
}

void MatchMakerClient::OnDisconnected(std::uint32_t relayVersion) {
  conn_->peer = nullptr;
  conn_->connected = false;
  // A relay closes a connection naming another protocol version with its own version.
  if (relayVersion != 0 && relayVersion != relay::kProtocolVersion) {
    Log::Warn(Str("match maker: the relay speaks protocol version ", relayVersion, ", this game ",
                  relay::kProtocolVersion));
    FailAll("the relay runs another version of the game");
  } else {
    FailAll("the connection to the relay ended");
  }
  // If a SeatNotice already ended a client's match, match_ is empty here and onRelayLost is not
  // raised for the close that follows.
  if (match_) {
    match_.reset();
    otherSeatPresent_ = false;
    if (events_.onRelayLost) events_.onRelayLost();
  }
}

// Answer removes the front entry each time. A request queued by a callback is failed too, because
// the loop ends only when the queue is empty.
void MatchMakerClient::FailAll(const std::string& why) {
  while (!pending_.empty()) Answer(pending_.front(), false, why, {}, {});
}

void MatchMakerClient::ExpireRequests() {
  // Read once, so with a positive time limit a request queued by a callback during this pass has a
  // later deadline and is kept.
  const auto now = Clock::now();
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->deadline > now) {
      ++it;
      continue;
    }
    Answer(*it, false, "the relay did not answer in time", {}, {});
    it = pending_.begin();  // the callback may have queued or answered others
  }
  // A connection attempt nobody waits for any more is dropped rather than left half-open.
  if (conn_ && conn_->peer && !conn_->connected && pending_.empty() && !match_) {
    // A reset tells the relay nothing and raises no event; with the peer null, the next request
    // connects afresh.
    enet_peer_reset(conn_->peer);
    conn_->peer = nullptr;
  }
}

// Unsent requests are skipped: after a redirect the request keeps its id, but no answer to it can
// be due until it is sent again.
std::deque<MatchMakerClient::Pending>::iterator MatchMakerClient::FindPending(
    std::uint32_t requestId) {
  for (auto it = pending_.begin(); it != pending_.end(); ++it)
    if (relay::RequestIdOf(it->request) == requestId && it->sent) return it;
  return pending_.end();
}

void MatchMakerClient::Answer(Pending& p, bool success, const std::string& info,
                              const std::vector<relay::MatchSummary>& matches,
                              const MatchInfo& match) {
  // Taken out of the queue before the callback runs: a callback that makes the next request
  // (a list answer leading to a join) must not see this one still pending.
  Pending done = std::move(p);
  // Finds the entry by its address, as p refers into the queue. After the erase, p and the
  // caller's iterators are no longer valid.
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if (&*it == &p) {
      pending_.erase(it);
      break;
    }
  }
  if (done.onList) done.onList(success, info, matches);
  if (done.onMatch) done.onMatch(success, info, match);
}

}  // namespace engine
