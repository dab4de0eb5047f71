#pragma once
// A relay played by the test over ENet: it answers each request it reads with whatever the test
// scripts (lies, garbage, hanging up), and only when the test pumps it, so the test decides when
// each answer arrives.
#include <enet/enet.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "RelayHarness.h"
#include "platform/net/RelayProtocol.h"

namespace onlinetest {

using Bytes = std::vector<std::uint8_t>;
// What the relay sends back for each request it reads; `self` is its own address.
using Reply = std::function<std::vector<std::pair<std::uint8_t, Bytes>>(
    const engine::relay::Request& request, const std::string& self)>;

class ScriptedRelay {
 public:
  explicit ScriptedRelay(Reply reply, bool hangUp = false)
      : reply_(std::move(reply)), hangUp_(hangUp) {
    enet_initialize();
    ENetAddress a{};
    enet_address_set_host(&a, "127.0.0.1");
    for (int attempt = 0; attempt < 5 && !host_; ++attempt) {
      port_ = relaytest::FreePort(SOCK_DGRAM);
      a.port = port_;
      host_ = enet_host_create(&a, 8, engine::relay::kChannelCount, 0, 0);
    }
  }
  ~ScriptedRelay() {
    if (host_) enet_host_destroy(host_);
  }
  engine::MatchMakerClient::Settings settings() const {
    engine::MatchMakerClient::Settings s;
    s.relayPort = port_;
    s.timeLimit = std::chrono::milliseconds(400);
    return s;
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

  void Pump() {
    ENetEvent e;
    while (host_ && enet_host_service(host_, &e, 0) > 0) {
      if (e.type != ENET_EVENT_TYPE_RECEIVE) continue;
      auto request = engine::relay::DecodeRequest({e.packet->data, e.packet->dataLength});
      enet_packet_destroy(e.packet);
      if (!request) continue;
      received.push_back(*request);
      if (hangUp_) {
        enet_peer_disconnect_now(e.peer, 0);
        continue;
      }
      for (auto& [channel, bytes] : reply_(*request, address())) {
        ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        enet_peer_send(e.peer, channel, p);
      }
      enet_host_flush(host_);
    }
  }

  // Every request read, in order.
  std::vector<engine::relay::Request> received;

 private:
  Reply reply_;
  bool hangUp_;
  ENetHost* host_ = nullptr;
  std::uint16_t port_ = 0;
};

}  // namespace onlinetest
