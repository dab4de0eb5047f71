#include "RelayThread.h"

#include <poll.h>
#include <sys/prctl.h>

#include <algorithm>

#include "RelayServer.h"

namespace relayd {

namespace {

// A round starts no sooner than this many times its last look over the peers after the one
// before began. A round looks about three times (before and after receiving, and once more to
// find nothing left), so looking takes at most about a third of the thread however busy it is;
// a thread of 1,000 matches (3,000 peer slots) then waits about 0.25 ms between rounds...
constexpr int kPauseFactor = 10;
// ...and a packet never waits longer than this for its round.
constexpr auto kLongestPause = std::chrono::microseconds(500);
// ENet's timers (resends, pings, time-outs) still run when nothing arrives.
constexpr int kIdleWaitMs = 10;

}  // namespace

RelayThread::RelayThread(std::vector<RelayServer*> hosts) : hosts_(std::move(hosts)) {}

RelayThread::~RelayThread() { Stop(); }

void RelayThread::Start() { thread_ = std::thread([this] { Run(); }); }

void RelayThread::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

RelayThread::Clock::duration RelayThread::Pause(Clock::duration looks) {
  return std::min<Clock::duration>(looks * kPauseFactor, kLongestPause);
}

void RelayThread::Run() {
  // The pauses are a fraction of a millisecond: the kernel's default 50 us of slack on each
  // wake-up would be most of one.
  prctl(PR_SET_TIMERSLACK, 1000UL);
  std::vector<pollfd> sockets;
  for (RelayServer* h : hosts_) sockets.push_back({h->socketHandle(), POLLIN, 0});
  while (!stop_) {
    const auto start = Clock::now();
    Clock::duration looks{};
    for (RelayServer* h : hosts_) looks += h->Service();
    const auto next = start + Pause(looks);
    if (next > Clock::now()) std::this_thread::sleep_until(next);
    poll(sockets.data(), sockets.size(), kIdleWaitMs);
  }
}

}  // namespace relayd
