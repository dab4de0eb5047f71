#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

struct _ENetHost;
struct _ENetEvent;

namespace engine {

/// Stands in front of a listening ENet host and looks at every datagram before ENet does.
///
/// ENet gives a connection request a peer slot at once and keeps it for up to half a minute
/// while it waits for an answer that a forged source never sends, so a burst of requests fills
/// every slot. The guard counts connection requests per source address from the first datagram
/// and drops those over a small limit per address, then those over a budget per second for all
/// addresses (the limit per address comes first, so a flood from some addresses never spends
/// what another address needs); it ends a half-open handshake within a second or two; and it
/// says how many slots the host needs beyond its players so that the handshakes it admits never
/// fill it. A datagram that is not ENet's at all costs one look.
///
/// One guard serves one host, in the thread that services that host; it holds no global state.
class ConnectionGuard {
 public:
  using Clock = std::chrono::steady_clock;

  struct Settings {
    /// Requests one address may make at once, and how fast that allowance comes back.
    double attemptsPerAddress = 8;
    double attemptsPerAddressPerSecond = 1;
    /// Requests all addresses together may make at once, and each second.
    double attemptsBurst = 250;
    double attemptsPerSecond = 250;
    /// How long a handshake may stay half-open before its slot is freed.
    std::uint32_t halfOpenTimeoutMs = 1000;
    /// Source addresses remembered at once; past it, an unknown address is held to the budget
    /// for all addresses alone until the idle ones are forgotten.
    std::size_t trackedAddresses = 4096;
  };

  struct Counters {
    std::uint64_t attempts = 0;           // connection requests seen
    std::uint64_t refusedPerAddress = 0;  // over the limit of their address
    std::uint64_t refusedBudget = 0;      // over the budget for all addresses
    std::uint64_t notEnet = 0;            // datagrams ENet would drop anyway
  };

  ConnectionGuard();
  explicit ConnectionGuard(Settings settings);
  ~ConnectionGuard();
  ConnectionGuard(const ConnectionGuard&) = delete;
  ConnectionGuard& operator=(const ConnectionGuard&) = delete;

  /// Peer slots a host needs beyond its players for every handshake the guard can admit while
  /// earlier ones are still half-open.
  std::size_t HalfOpenRoom() const;

  /// Starts guarding `host` (created by the caller, with HalfOpenRoom() slots to spare).
  void Attach(_ENetHost* host);
  /// Stops guarding; the host itself stays.
  void Detach();

  /// Gives each handshake that became half-open since the last call its short time-out, and
  /// logs what was refused now and then. The owner calls it after each round of servicing.
  void Sweep();

  /// The rule for one connection request from `address` at `now`: true to let ENet see it.
  bool Admit(std::uint32_t address, Clock::time_point now);

  const Counters& counters() const { return counters_; }
  const Settings& settings() const { return settings_; }

 private:
  struct Bucket {
    double tokens = 0;
    Clock::time_point refilled;
  };

  /// What to do with the datagram the host has just received: true drops it.
  bool Intercept();
  static int InterceptCallback(_ENetHost* host, _ENetEvent* event);
  static bool Take(Bucket& bucket, double burst, double perSecond, Clock::time_point now);
  Bucket* BucketOf(std::uint32_t address, Clock::time_point now);
  void ForgetIdle(Clock::time_point now);
  void LogRefusals(Clock::time_point now);

  Settings settings_;
  _ENetHost* host_ = nullptr;
  Bucket budget_;
  std::unordered_map<std::uint32_t, Bucket> addresses_;
  Counters counters_;
  Counters logged_;
  Clock::time_point nextLog_{};
  Clock::time_point nextForget_{};
};

}  // namespace engine
