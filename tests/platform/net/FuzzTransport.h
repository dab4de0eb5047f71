#pragma once
// What a fuzz target puts in place of the network: the input, cut into messages, arrives from
// one connection as if a peer had sent it.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/net/Transport.h"

namespace nettest {

class FuzzTransport final : public engine::Transport {
 public:
  /// Input layout: repeated [channel byte][length, 16 bits little-endian][bytes].
  explicit FuzzTransport(std::span<const std::uint8_t> input) {
    std::size_t i = 0;
    while (i + 3 <= input.size()) {
      auto channel = static_cast<engine::NetChannel>(input[i] % engine::kNetChannelCount);
      std::size_t n = input[i + 1] | (input[i + 2] << 8);
      i += 3;
      n = std::min(n, input.size() - i);
      pending_.push_back({engine::TransportEvent::Type::Data, 1, channel,
                          std::vector<std::uint8_t>(input.begin() + i, input.begin() + i + n)});
      i += n;
    }
  }
  bool StartServer(std::uint16_t, int) override { return Begin(); }
  bool StartClient(const std::string&, std::uint16_t) override { return Begin(); }
  void Stop() override { active_ = false; }
  bool active() const override { return active_; }
  void Send(int, engine::NetChannel, std::span<const std::uint8_t>) override {}
  void Disconnect(int) override {}
  void Poll(std::vector<engine::TransportEvent>& out, std::size_t maxEvents, int) override {
    for (std::size_t k = 0; k < maxEvents && next_ < pending_.size(); ++k)
      out.push_back(pending_[next_++]);
  }
  void Flush() override {}
  std::string Address(int) const override { return "fuzz"; }
  std::uint32_t RoundTripMs(int) const override { return 0; }

 private:
  bool Begin() {
    active_ = true;
    pending_.insert(pending_.begin(),
                    {engine::TransportEvent::Type::Connected, 1, engine::NetChannel::Reliable, {}});
    return true;
  }
  bool active_ = false;
  std::vector<engine::TransportEvent> pending_;
  std::size_t next_ = 0;
};

}  // namespace nettest
