#include "platform/net/ConnectionGuard.h"

#include <enet/enet.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {

namespace {

constexpr auto kLogEvery = std::chrono::seconds(10);
constexpr auto kForgetEvery = std::chrono::milliseconds(100);

double Seconds(ConnectionGuard::Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

}  // namespace

ConnectionGuard::ConnectionGuard() : ConnectionGuard(Settings{}) {}

ConnectionGuard::ConnectionGuard(Settings settings) : settings_(settings) {
  budget_.tokens = settings_.attemptsBurst;
  budget_.refilled = Clock::now();
}

ConnectionGuard::~ConnectionGuard() { Detach(); }

std::size_t ConnectionGuard::HalfOpenRoom() const {
  // ENet looks at a handshake's time-out only when it would resend its answer (0.5 s, 1.5 s,
  // 3.5 s ... after sending it), so a handshake lasts less than twice its time-out plus half a
  // second; the budget admits at most its burst and that long's worth of requests meanwhile.
  const double lifetime = 2.0 * settings_.halfOpenTimeoutMs / 1000.0 + 0.5;
  return static_cast<std::size_t>(settings_.attemptsBurst +
                                  settings_.attemptsPerSecond * lifetime) +
         1;
}

void ConnectionGuard::Attach(ENetHost* host) {
  Detach();
  host_ = host;
  // ENet's intercept callback carries no pointer of ours. The compressor's context is the one
  // per-host pointer ENet keeps for its user, and ENet reads it only together with compressor
  // functions, which these hosts never set.
  host_->compressor.context = this;
  host_->intercept = &ConnectionGuard::InterceptCallback;
}

void ConnectionGuard::Detach() {
  if (!host_) return;
  host_->intercept = nullptr;
  host_->compressor.context = nullptr;
  host_ = nullptr;
}

int ConnectionGuard::InterceptCallback(ENetHost* host, ENetEvent*) {
  auto* guard = static_cast<ConnectionGuard*>(host->compressor.context);
  return guard && guard->Intercept() ? 1 : 0;
}

bool ConnectionGuard::Intercept() {
  const std::uint8_t* data = host_->receivedData;
  const std::size_t size = host_->receivedDataLength;
  if (size < 2) {
    ++counters_.notEnet;
    return true;
  }
  const std::uint16_t field = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
  const std::uint16_t flags = field & ENET_PROTOCOL_HEADER_FLAG_MASK;
  const std::uint16_t peerId =
      field & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
  if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID) {
    if (peerId < host_->peerCount) return false;  // ENet checks it against that peer
    ++counters_.notEnet;
    return true;
  }
  // Addressed to no peer yet: ENet reads nothing but a connection request from such a datagram,
  // and these hosts never compress.
  const std::size_t header = flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME ? 4 : 2;
  if ((flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) ||
      size < header + sizeof(ENetProtocolConnect) ||
      (data[header] & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) {
    ++counters_.notEnet;
    return true;
  }
  ++counters_.attempts;
  return !Admit(host_->receivedAddress.host, Clock::now());
}

bool ConnectionGuard::Take(Bucket& bucket, double burst, double perSecond, Clock::time_point now) {
  bucket.tokens = std::min(burst, bucket.tokens + Seconds(now - bucket.refilled) * perSecond);
  bucket.refilled = now;
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

bool ConnectionGuard::Admit(std::uint32_t address, Clock::time_point now) {
  // The address's own limit first: what it is refused costs the others nothing.
  if (Bucket* own = BucketOf(address, now);
      own &&
      !Take(*own, settings_.attemptsPerAddress, settings_.attemptsPerAddressPerSecond, now)) {
    ++counters_.refusedPerAddress;
    return false;
  }
  if (!Take(budget_, settings_.attemptsBurst, settings_.attemptsPerSecond, now)) {
    ++counters_.refusedBudget;
    return false;
  }
  return true;
}

ConnectionGuard::Bucket* ConnectionGuard::BucketOf(std::uint32_t address, Clock::time_point now) {
  if (auto it = addresses_.find(address); it != addresses_.end()) return &it->second;
  if (addresses_.size() >= settings_.trackedAddresses) ForgetIdle(now);
  if (addresses_.size() >= settings_.trackedAddresses) return nullptr;
  return &addresses_.emplace(address, Bucket{settings_.attemptsPerAddress, now}).first->second;
}

void ConnectionGuard::ForgetIdle(Clock::time_point now) {
  // An address whose allowance has come back in full is no different from one never seen.
  if (now < nextForget_) return;
  nextForget_ = now + kForgetEvery;
  std::erase_if(addresses_, [&](const auto& entry) {
    const Bucket& b = entry.second;
    return b.tokens + Seconds(now - b.refilled) * settings_.attemptsPerAddressPerSecond >=
           settings_.attemptsPerAddress;
  });
}

void ConnectionGuard::Sweep() {
  if (!host_) return;
  for (ENetPeer* peer = host_->peers; peer < host_->peers + host_->peerCount; ++peer)
    if (peer->state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT &&
        peer->timeoutMaximum > settings_.halfOpenTimeoutMs)
      enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, settings_.halfOpenTimeoutMs,
                        settings_.halfOpenTimeoutMs);
  LogRefusals(Clock::now());
}

void ConnectionGuard::LogRefusals(Clock::time_point now) {
  if (now < nextLog_) return;
  const std::uint64_t perAddress = counters_.refusedPerAddress - logged_.refusedPerAddress;
  const std::uint64_t budget = counters_.refusedBudget - logged_.refusedBudget;
  if (perAddress + budget == 0) return;
  Log::Warn(Str("net: refused ", perAddress + budget, " connection requests (", perAddress,
                " over the limit of their address, ", budget,
                " over the budget for all addresses); the next report in ",
                std::chrono::duration_cast<std::chrono::seconds>(kLogEvery).count(), " s at most"));
  logged_ = counters_;
  nextLog_ = now + kLogEvery;
}

}  // namespace engine
