/*
 * Runs a server or client over one ENet host and turns ENet's events into the engine's transport
 * events. An integer id names each connection; it is kept in the ENet peer's data field and as the
 * key of peers_, so calls go from id to peer and events from peer to id. Starting either role
 * stops the previous one first. Poll then sends, receives, fills the caller's list and sweeps the
 * connection guard, which must be detached before the host is destroyed.
 */
#include "platform/net/EnetTransport.h"

#include <enet/enet.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {

namespace {

// The data field holds the id itself, cast to a pointer. Null reads as 0 and means no id yet,
// which works because ids start at 1.
int IdOf(ENetPeer* peer) { return static_cast<int>(reinterpret_cast<std::intptr_t>(peer->data)); }

std::string PeerAddress(const ENetPeer* peer) {
  char text[64] = {0};
  if (enet_address_get_host_ip(&peer->address, text, sizeof(text)) != 0) return {};
  return text;
}

}  // namespace

EnetTransport::EnetTransport() : EnetTransport(Settings{}) {}

ConnectionGuard::Settings EnetTransport::LanGuard() {
  ConnectionGuard::Settings s;
  s.attemptsBurst = 100;
  s.attemptsPerSecond = 100;
  s.trackedAddresses = 1024;
  return s;
}

EnetTransport::EnetTransport(Settings settings) : settings_(settings), guard_(settings.guard) {}

EnetTransport::~EnetTransport() { Stop(); }

bool EnetTransport::CreateHost(const void* address, std::size_t peers) {
  host_ = enet_host_create(static_cast<const ENetAddress*>(address), peers, kNetChannelCount, 0, 0);
  if (!host_) return false;
  // ENet refuses larger packets and bounds what it buffers for reassembly, so a hostile peer
  // cannot make it allocate without limit.
  host_->maximumPacketSize = settings_.maxPacketBytes;
  host_->maximumWaitingData = settings_.maxPacketBytes * 4;
  return true;
}

void EnetTransport::ApplyPeerSettings(ENetPeer* peer) {
  // With the default 5000 ms, ENet may drop a silent peer from 2500 ms on, once its retries have
  // backed off far enough, and at 5000 ms regardless.
  enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, settings_.timeoutMs / 2, settings_.timeoutMs);
}

bool EnetTransport::StartServer(std::uint16_t port, int maxConnections) {
  Stop();
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = port;
  // A handshake is not a player: the slots past the players are room for half-open handshakes,
  // so that a real joiner finds one free while forged requests wait out their short time-out.
  // The network manager turns away players past its limit.
  const std::size_t players = static_cast<std::size_t>(std::max(1, maxConnections)) + 1;
  // For maxConnections 8, players is 9 and the guard's room comes on top; 0 or less still gives 2
  // players. ENet refuses to create a host with more peers than the cap.
  const std::size_t peers =
      std::min<std::size_t>(players + guard_.HalfOpenRoom(), ENET_PROTOCOL_MAXIMUM_PEER_ID);
  if (!CreateHost(&address, peers)) {
    Log::Error(Str("net: cannot serve on port ", port, " (in use or not allowed)"));
    return false;
  }
  guard_.Attach(host_);
  Log::Info(Str("net: serving on port ", port));
  return true;
}

bool EnetTransport::StartClient(const std::string& addressText, std::uint16_t port) {
  Stop();
  ENetAddress address{};
  if (enet_address_set_host(&address, addressText.c_str()) != 0) {
    Log::Error(Str("net: cannot resolve the host address \"", addressText, "\""));
    return false;
  }
  address.port = port;
  if (!CreateHost(nullptr, 1)) {
    Log::Error("net: cannot open a client socket");
    return false;
  }
  ENetPeer* peer = enet_host_connect(host_, &address, kNetChannelCount, 0);
  if (!peer) {
    Log::Error("net: no peer slot to connect with");
    Stop();
    return false;
  }
  int id = nextConnection_++;
  // The id is set before the handshake ends, so Poll finds it non-zero on the connect event and
  // does not number this peer as a new arrival.
  peer->data = reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
  ApplyPeerSettings(peer);
  peers_[id] = peer;
  return true;
}

void EnetTransport::Stop() {
  if (!host_) return;
  // These peers are dropped without ENet events, so the caller gets no Disconnected events from
  // Stop.
  for (auto& [id, peer] : peers_) enet_peer_disconnect_now(peer, 0);
  enet_host_flush(host_);
  guard_.Detach();
  enet_host_destroy(host_);
  host_ = nullptr;
  peers_.clear();
}

void EnetTransport::Send(int connection, NetChannel channel, std::span<const std::uint8_t> bytes) {
  auto it = peers_.find(connection);
  if (it == peers_.end() || it->second->state != ENET_PEER_STATE_CONNECTED) return;
  enet_uint32 flags =
      channel == NetChannel::Unreliable ? 0u : static_cast<enet_uint32>(ENET_PACKET_FLAG_RELIABLE);
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
  if (!packet) return;
  if (enet_peer_send(it->second, static_cast<enet_uint8>(channel), packet) != 0)
    enet_packet_destroy(packet);
}

// An established peer stays in peers_ until Poll sees ENet's disconnect event, which also produces
// the Disconnected event. Send drops messages meanwhile, as the state is no longer connected.
void EnetTransport::Disconnect(int connection) {
  auto it = peers_.find(connection);
  if (it != peers_.end()) enet_peer_disconnect(it->second, 0);
}

void EnetTransport::Poll(std::vector<TransportEvent>& out, std::size_t maxEvents, int waitMs) {
  if (!host_) return;
  ENetEvent event;
  std::size_t count = 0;
  int wait = waitMs;
  while (count < maxEvents && host_ &&
         enet_host_service(host_, &event, static_cast<enet_uint32>(wait)) > 0) {
    // Only the first call may block. With waitMs 10 and maxEvents 3, five ready events give three
    // now and leave two for the next Poll.
    wait = 0;
    ++count;
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        int id = IdOf(event.peer);
        if (id == 0) {  // a client arriving at our server
          id = nextConnection_++;
          event.peer->data = reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
          ApplyPeerSettings(event.peer);
          peers_[id] = event.peer;
        }
        out.push_back({TransportEvent::Type::Connected, id, NetChannel::Reliable, {}});
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        int id = IdOf(event.peer);
        // ENet reuses peer slots, so a leftover id would make the next arrival in this slot look
        // already numbered.
        event.peer->data = nullptr;
        if (id != 0 && peers_.erase(id))
          out.push_back({TransportEvent::Type::Disconnected, id, NetChannel::Reliable, {}});
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        int id = IdOf(event.peer);
        if (id != 0 && event.channelID < kNetChannelCount) {
          TransportEvent e{
              TransportEvent::Type::Data, id, static_cast<NetChannel>(event.channelID), {}};
          e.data.assign(event.packet->data, event.packet->data + event.packet->dataLength);
          out.push_back(std::move(e));
        }
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
  guard_.Sweep();
}

void EnetTransport::Flush() {
  if (host_) enet_host_flush(host_);
}

std::string EnetTransport::Address(int connection) const {
  auto it = peers_.find(connection);
  return it == peers_.end() ? std::string() : PeerAddress(it->second);
}

std::uint32_t EnetTransport::RoundTripMs(int connection) const {
  auto it = peers_.find(connection);
  return it == peers_.end() ? 0u : it->second->roundTripTime;
}

// Asks the socket instead of remembering the requested port, since for port 0 the system picks
// one. Returns 0 without a host.
std::uint16_t EnetTransport::localPort() const {
  if (!host_) return 0;
  ENetAddress bound{};
  if (enet_socket_get_address(host_->socket, &bound) != 0) return 0;
  return bound.port;
}

}  // namespace engine
