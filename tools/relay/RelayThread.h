#pragma once
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace relayd {

class RelayServer;

/// One thread serving one or more relay hosts (ENet hosts, each on a port of its own: one host
/// holds 4,095 peers at most). A match lives wholly on one host, so a thread never forwards
/// between its hosts and takes no lock to forward.
///
/// Each round of servicing has ENet look over every peer slot of a host several times (to send
/// what was queued, acknowledge, resend and ping), however little arrived; a thread woken for
/// every datagram spends itself on those looks (one thread of 1,000 matches: two thirds of a
/// core, most of it looking). So a round starts no sooner after the one before than some times
/// what its look took: on a quiet thread that is microseconds, on a thread holding thousands of
/// peers the datagrams of a fraction of a millisecond go in one round.
class RelayThread {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RelayThread(std::vector<RelayServer*> hosts);
  ~RelayThread();
  RelayThread(const RelayThread&) = delete;
  RelayThread& operator=(const RelayThread&) = delete;

  void Start();
  /// Ends the thread after its current round.
  void Stop();

  const std::vector<RelayServer*>& hosts() const { return hosts_; }

  /// How long the next round waits after one whose looks over the peers took `looks`.
  static Clock::duration Pause(Clock::duration looks);

 private:
  void Run();

  std::vector<RelayServer*> hosts_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace relayd
