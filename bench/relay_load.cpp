// Load on one baize-relay, all on loopback and bounded in time: matches (two clients each)
// exchanging a match's traffic, driven by several threads of clients, with the relay's added
// round trip (p50, p99, p999) measured against a direct ENet connection in the same run, the
// packet rates offered and delivered, the relay's CPU per 1,000 matches and memory per match;
// then the same with the relay's Redis stopped (a new match refused with the reason, taken again
// once Redis is back); then with 50 extra peers throwing garbage at it; then forged connection
// requests, 10,000 a second from one address and 1,000 a second from each of 50, while a real
// device keeps connecting (how long it takes); and a check that no match was lost. A driver thread
// that cannot keep to the traffic's timetable is reported: the figures then measure the driver, not
// the relay.
//
//   build/bench/bench_relay_load                      (200 matches, 5 s a phase, one relay thread)
//   BAIZE_RELAY_LOAD_MATCHES=2500 BAIZE_RELAY_LOAD_SECONDS=5 BAIZE_RELAY_LOAD_THREADS=1
//     BAIZE_RELAY_LOAD_DRIVERS=6 build/bench/bench_relay_load          (one command line)
// README.md ("The relay server") gives the commands of its figures: in a network namespace of
// their own, the relay pinned to cores of its own (BAIZE_RELAY_LOAD_RELAY_CPUS, _RELAY_FIFO).
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <sys/epoll.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <dirent.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>

#include "RelayHarness.h"
#include "platform/core/Log.h"
#include "support/ConnectFlood.h"

namespace {

using namespace relaytest;
using engine::MatchMakerClient;
using Ns = std::chrono::nanoseconds;

// Text that is not a number reads as 0 and is raised to 1 like any other low value, so the results
// can be divided by.
int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v ? std::max(1, std::atoi(v)) : fallback;
}

// The group is the second number, so callers with different groups share no address, and the last
// number stays within 1 to 250. In group 1, index 999 gives 999 / 250 = 3 and 999 % 250 + 1 = 250,
// so 127.1.3.250.
std::string Loopback(int group, int i) {
  return "127." + std::to_string(group) + "." + std::to_string(i / 250) + "." +
         std::to_string(i % 250 + 1);
}

long RelayRssKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

double RelayCpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The second field is the program's name in brackets and may itself hold spaces or brackets, so
  // the split starts after the last closing one, at field 3. The loop then counts on to fields 14
  // and 15, user and system time in clock ticks.
  std::istringstream rest(s.substr(s.rfind(')') + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::atof(field.c_str());
    if (i == 15) stime = std::atof(field.c_str());
  }
  return (utime + stime) / sysconf(_SC_CLK_TCK);
}

// BAIZE_RELAY_LOAD_RELAY_CPUS ("0-3" or "0,2,4"): every thread of the relay runs on those cores
// only, so that the driver (started on others, e.g. with taskset) never takes the relay's time.
// BAIZE_RELAY_LOAD_RELAY_FIFO=1 (root) also runs them first on those cores, before anything
// else there: on a machine whose other work nice cannot hold back (each login session is a
// scheduling group of its own, weighed equally whatever its nice), a relay thread woken for
// its next round otherwise waits out another program's time slice, milliseconds.
bool PinRelay(pid_t pid, const char* cpus, bool first) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (std::istringstream list(cpus); list.good();) {
    std::string item;
    std::getline(list, item, ',');
    int from = 0, to = 0;
    const int n = std::sscanf(item.c_str(), "%d-%d", &from, &to);
    if (n < 1) return false;
    for (int c = from; c <= (n == 2 ? to : from); ++c) CPU_SET(c, &set);
  }
  DIR* tasks = opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
  if (!tasks) return false;
  bool ok = true;
  const sched_param fifo{10};
  while (dirent* t = readdir(tasks))
    if (t->d_name[0] != '.') {
      ok &= sched_setaffinity(std::atoi(t->d_name), sizeof set, &set) == 0;
      if (first) ok &= sched_setscheduler(std::atoi(t->d_name), SCHED_FIFO, &fifo) == 0;
    }
  closedir(tasks);
  return ok;
}

struct Percentiles {
  double p50 = 0, p99 = 0, p999 = 0;
};
Percentiles Of(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  auto at = [&](std::size_t perMille) {
    return v[std::min(v.size() - 1, v.size() * perMille / 1000)];
  };
  return {at(500), at(990), at(999)};
}

int DriverCores() {
  cpu_set_t set;
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

std::vector<std::uint8_t> Stamp(std::size_t size) {
  std::vector<std::uint8_t> b(std::max<std::size_t>(size, 8));
  const std::int64_t t = Clock::now().time_since_epoch().count();
  std::memcpy(b.data(), &t, 8);
  return b;
}
// Reads the stamp's ticks back as nanoseconds, so Clock must count in them. The copy avoids
// reading an unaligned integer out of the packet.
double MicrosSince(std::span<const std::uint8_t> b) {
  std::int64_t t = 0;
  if (b.size() >= 8) std::memcpy(&t, b.data(), 8);
  return std::chrono::duration<double, std::micro>(Clock::now().time_since_epoch() - Ns(t)).count();
}

// ---- The matches: a host and a client each, seated through the relay ----

struct Side {
  std::unique_ptr<MatchMakerClient> client;
  int lost = 0;  // seat left or relay lost: the match is gone
  std::uint64_t received = 0;
};

struct Matches {
  std::vector<Side> hosts, joiners;
  std::vector<engine::relay::MatchId> ids;
  std::string failure;  // the last refusal while seating, for the report

  /// Seats `count` matches, asking at most `perSecond` creates (then joins) a second: the relay
  /// admits only so many connection requests a second in all, and a device refused for seconds
  /// gives up.
  bool Seat(std::uint16_t port, int count, int addressGroup, std::vector<double>* echoTimes,
            double perSecond = 1e9) {
    hosts.resize(count);
    joiners.resize(count);
    ids.assign(count, 0);
    int created = 0, joined = 0;
    for (int i = 0; i < count; ++i) {
      for (int side = 0; side < 2; ++side) {
        Side& s = side ? joiners[i] : hosts[i];
        MatchMakerClient::Settings set;
        set.relayPort = port;
        set.timeLimit = std::chrono::milliseconds(60000);
        set.bindHost = Loopback(addressGroup, 2 * i + side);
        s.client = std::make_unique<MatchMakerClient>(set);
        MatchMakerClient* self = s.client.get();
        s.client->SetEvents(
            {[&s, self, echoTimes, side](std::uint8_t ch, std::span<const std::uint8_t> b) {
               ++s.received;
               if (!echoTimes || ch != 0) return;
               if (side == 1)
                 self->Send(0, b);  // the joiner echoes, the host times
               else
                 echoTimes->push_back(MicrosSince(b));
             },
             nullptr, [&s] { ++s.lost; }, [&s] { ++s.lost; }});
      }
      Pace(i, perSecond);
      hosts[i].client->CreateMatch(
          "", 2, true, "", "", "", 0, 0,
          [this, i, &created](bool ok, const std::string& why, const auto& m) {
            if (ok)
              ids[i] = m.networkId, ++created;
            else
              failure = why;
          });
    }
    if (!Pump([&] { return created == count; }, 120)) {
      std::fprintf(stderr, "%d of %d matches created (%s)\n", created, count, failure.c_str());
      return false;
    }
    paceStart_ = {};
    for (int i = 0; i < count; ++i) {
      Pace(i, perSecond);
      joiners[i].client->JoinMatch(ids[i], "", "", "", 0, 0,
                                   [this, &joined](bool ok, const std::string& why, const auto&) {
                                     joined += ok;
                                     if (!ok) failure = why;
                                   });
    }
    return Pump(
               [&] {
                 if (joined < count) return false;
                 for (auto& h : hosts)
                   if (!h.client->otherSeatPresent()) return false;
                 return true;
               },
               120) ||
           (std::fprintf(stderr, "%d of %d joined (%s)\n", joined, count, failure.c_str()), false);
  }
  // Serves the clients until the i-th request of the run is due.
  void Pace(int i, double perSecond) {
    if (i == 0) paceStart_ = Clock::now();
    const auto due = paceStart_ + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(i / perSecond));
    while (Clock::now() < due) {
      PollAll();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }
  Clock::time_point paceStart_{};
  bool Pump(const std::function<bool()>& done, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (Clock::now() > end) return false;
      PollAll();
    }
    return true;
  }
  void PollAll() {
    for (auto& s : hosts)
      if (s.client) s.client->Poll(0);
    for (auto& s : joiners)
      if (s.client) s.client->Poll(0);
  }
  int Lost() const {
    int n = 0;
    for (auto& s : hosts) n += s.lost > 0 || !s.client->inMatch();
    for (auto& s : joiners) n += s.lost > 0 || !s.client->inMatch();
    return n;
  }
};

// What one driver thread did: packets it offered and its clients received, how busy it was and
// how far behind the timetable its sends fell.
struct DriverLoad {
  std::atomic<std::uint64_t> offered{0}, delivered{0};
  double busySeconds = 0, wallSeconds = 0, worstLagMs = 0;
};

std::uint64_t Delivered(const Matches& m) {
  std::uint64_t n = 0;
  for (auto& s : m.hosts) n += s.received;
  for (auto& s : m.joiners) n += s.received;
  return n;
}

// A match's traffic: the host's ball transforms 20 times a second (16 balls: position, rotation
// and velocity, about 450 bytes) and a few game messages a second each way. Between rounds the
// thread sleeps until the next send is due (half a millisecond at most) and then serves only the
// clients with something to read (and every client now and then, for ENet's own timers), so its
// busy share says whether it keeps up and thousands of clients a thread cost what they receive.
void PlayTraffic(Matches& m, DriverLoad& load, const std::atomic<bool>& stop) {
  const auto start = Clock::now();
  const int n = static_cast<int>(m.hosts.size());
  std::vector<std::uint8_t> sync(450, 0x5a), game(32, 0x11);
  std::vector<std::int64_t> nextSync(n), nextGame(n);
  // Spread over their periods: matches are not in step (the game messages of every match
  // within the same 50 ms would be a burst of twice the whole rate every third of a second).
  for (int i = 0; i < n; ++i) {
    nextSync[i] = i * 50'000'000LL / n;
    nextGame[i] = i * 333'000'000LL / n;
  }
  std::vector<MatchMakerClient*> clients;
  for (auto& s : m.hosts) clients.push_back(s.client.get());
  for (auto& s : m.joiners) clients.push_back(s.client.get());
  const int ready = epoll_create1(EPOLL_CLOEXEC);
  for (std::size_t c = 0; c < clients.size(); ++c) {
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.u64 = c;
    if (clients[c]->socketHandle() >= 0)
      epoll_ctl(ready, EPOLL_CTL_ADD, clients[c]->socketHandle(), &e);
  }
  std::vector<epoll_event> events(1024);
  constexpr std::int64_t kEveryone = 20'000'000;  // every client is served this often
  std::size_t nextEveryone = 0;                   // a slice of them each round
  std::int64_t everyoneStart = 0;
  const double cpu0 = ThreadCpuSeconds();
  while (!stop) {
    const std::int64_t now = (Clock::now() - start).count();
    std::int64_t nextDue = now + 1'000'000;
    std::uint64_t offered = 0;
    for (int i = 0; i < n; ++i) {
      if (now >= nextSync[i]) {
        load.worstLagMs = std::max(load.worstLagMs, (now - nextSync[i]) * 1e-6);
        offered += m.hosts[i].client->Send(1, sync);
        nextSync[i] += 50'000'000;
      }
      if (now >= nextGame[i]) {
        offered += m.hosts[i].client->Send(0, game);
        offered += m.joiners[i].client->Send(0, game);
        nextGame[i] += 333'000'000;
      }
      nextDue = std::min({nextDue, nextSync[i], nextGame[i]});
    }
    load.offered += offered;
    // The share of everyone whose turn has come.
    if (now - everyoneStart >= kEveryone) everyoneStart = now, nextEveryone = 0;
    const std::size_t due = std::min(
        clients.size(), static_cast<std::size_t>(clients.size() * double(now - everyoneStart) /
                                                 kEveryone) + 1);
    for (; nextEveryone < due; ++nextEveryone) clients[nextEveryone]->Poll(0);
    // A sleep rather than a wait on the sockets: on loopback the sender runs the receiver's
    // side of the kernel, so a relay sending to a thread asleep in epoll_wait would pay for
    // waking it with every datagram (a third of a relay thread at 2,500 matches) where a real
    // device's packet leaves the machine.
    const std::int64_t wait = std::clamp<std::int64_t>(
        nextDue - (Clock::now() - start).count(), 0, 500'000);
    if (wait > 0) std::this_thread::sleep_for(Ns(wait));
    const int got = epoll_wait(ready, events.data(), static_cast<int>(events.size()), 0);
    for (int e = 0; e < got; ++e) clients[events[e].data.u64]->Poll(0);
    load.delivered = Delivered(m);
  }
  close(ready);
  load.busySeconds = ThreadCpuSeconds() - cpu0;
  load.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
}

// ---- The baseline: the same echo over a direct ENet connection ----

struct DirectPair {
  ENetHost* server = nullptr;
  ENetHost* client = nullptr;
  ENetPeer* toServer = nullptr;
  bool up = false;
  std::vector<double>* times = nullptr;

  // Starts the connection without finishing it: both ends are driven by the caller's thread, and
  // the handshake goes on in Poll, which marks the pair as up. The two zeros ending each host call
  // leave bandwidth unlimited.
  explicit DirectPair(std::vector<double>* t) : times(t) {
    ENetAddress a{};
    enet_address_set_host(&a, "127.0.0.1");
    a.port = FreePort(SOCK_DGRAM);
    server = enet_host_create(&a, 4, 3, 0, 0);
    client = enet_host_create(nullptr, 1, 3, 0, 0);
    toServer = enet_host_connect(client, &a, 3, 0);
  }
  ~DirectPair() {
    enet_host_destroy(client);
    enet_host_destroy(server);
  }
  void Poll() {
    ENetEvent ev;
    while (enet_host_service(server, &ev, 0) > 0)
      if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
        // ENet copies the data into the new packet, so the received one can be destroyed right
        // after. The flush sends the echo at once; left to the next service call, the wait would
        // count as round trip.
        enet_peer_send(
            ev.peer, 0,
            enet_packet_create(ev.packet->data, ev.packet->dataLength, ENET_PACKET_FLAG_RELIABLE));
        enet_packet_destroy(ev.packet);
        enet_host_flush(server);
      }
    while (enet_host_service(client, &ev, 0) > 0) {
      if (ev.type == ENET_EVENT_TYPE_CONNECT) up = true;
      if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
        times->push_back(MicrosSince({ev.packet->data, ev.packet->dataLength}));
        enet_packet_destroy(ev.packet);
      }
    }
  }
  void Ping() {
    auto b = Stamp(32);
    enet_peer_send(toServer, 0, enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(client);
  }
};

// ---- The garbage: 50 peers that break every rule, reconnecting when dropped ----

void Flood(std::uint16_t port, int peers, const std::atomic<bool>& stop) {
  std::mt19937 rng(1234);
  const int enetPeers = peers / 2;
  std::vector<ENetHost*> hosts;
  std::vector<ENetPeer*> links(enetPeers, nullptr);
  ENetAddress relay{};
  enet_address_set_host(&relay, "127.0.0.1");
  relay.port = port;
  for (int i = 0; i < enetPeers; ++i) {
    ENetAddress local{};
    enet_address_set_host(&local, Loopback(2, i).c_str());
    hosts.push_back(enet_host_create(&local, 1, 3, 0, 0));
  }
  std::vector<int> sockets;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (int i = enetPeers; i < peers; ++i) {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, Loopback(2, i).c_str(), &local.sin_addr);
    bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockets.push_back(fd);
  }
  std::vector<std::uint8_t> junk(1400);
  while (!stop) {
    for (int i = 0; i < enetPeers; ++i) {
      ENetEvent ev;
      while (enet_host_service(hosts[i], &ev, 0) > 0) {
        if (ev.type == ENET_EVENT_TYPE_DISCONNECT) links[i] = nullptr;
        if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
      }
      if (!links[i]) {
        links[i] = enet_host_connect(hosts[i], &relay, 3, engine::relay::kProtocolVersion);
        continue;
      }
      if (links[i]->state != ENET_PEER_STATE_CONNECTED) continue;
      // Malformed control messages, packets over the size limit, and game packets with nobody
      // to go to, in bursts past the packet rate.
      const std::size_t size = rng() % 3 == 0 ? 5000 + rng() % 3000 : 1 + rng() % 200;
      for (auto& b : junk) b = static_cast<std::uint8_t>(rng());
      std::vector<std::uint8_t> body(size);
      for (std::size_t k = 0; k < size; ++k) body[k] = static_cast<std::uint8_t>(rng());
      enet_peer_send(links[i], rng() % 3,
                     enet_packet_create(body.data(), body.size(), ENET_PACKET_FLAG_RELIABLE));
      enet_host_flush(hosts[i]);
    }
    // Datagrams that are not ENet at all.
    for (int fd : sockets) {
      for (auto& b : junk) b = static_cast<std::uint8_t>(rng());
      sendto(fd, junk.data(), 1 + rng() % junk.size(), 0, reinterpret_cast<sockaddr*>(&to),
             sizeof to);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  for (auto* h : hosts) enet_host_destroy(h);
  for (int fd : sockets) close(fd);
}

// ---- Forged connection requests: how long a real device takes to reach the relay meanwhile ----

struct ConnectResult {
  double p50Ms = 0, maxMs = 0;
  int failed = 0;
};

ConnectResult ConnectUnderFlood(std::uint16_t port, int sources, double perSecond, double seconds) {
  testsupport::ConnectFlood flood(
      {port, testsupport::ConnectFlood::Sources(sources), perSecond, 4, seconds + 1});
  std::vector<double> times;
  ConnectResult r;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  // The flood's first second fills whatever it can before the first device tries.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  // Each try is another device (another address): one address trying four times a second would
  // soon be over the relay's limit for one address itself.
  for (int device = 0; Clock::now() < end; ++device) {
    MatchMakerClient::Settings set;
    set.relayPort = port;
    set.bindHost = Loopback(6, device);
    MatchMakerClient client(set);
    bool answered = false, ok = false;
    const auto start = Clock::now();
    client.ListMatches(0, 1, "", false, 0, 0, [&](bool success, const std::string&, const auto&) {
      answered = true;
      ok = success;
    });
    while (!answered) client.Poll(1);
    if (ok)
      times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    else
      ++r.failed;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  flood.Stop();
  const Percentiles p = Of(times);
  r.p50Ms = p.p50;
  r.maxMs = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
  return r;
}

// ---- The run ----

struct PhaseResult {
  Percentiles relay, direct;
  double cpuPctPer1000 = 0;
  double offeredPerSecond = 0, deliveredPerSecond = 0;
  int lost = 0;
};

// The bulk matches, split over driver threads that each seat their own share and then play it.
class Drivers {
 public:
  /// `perSecond`: creates (then joins) a second over all the threads.
  /// `firstGroup`: the loopback addresses of thread d are 127.(firstGroup + d).x.y.
  Drivers(std::uint16_t port, int matches, int threads, double perSecond, int firstGroup = 10)
      : groups_(threads), loads_(threads) {
    for (int d = 0; d < threads; ++d) {
      const int share = matches / threads + (d < matches % threads);
      threads_.emplace_back([this, d, port, share, perSecond = perSecond / threads, firstGroup] {
        const bool ok = groups_[d].Seat(port, share, firstGroup + d, nullptr, perSecond);
        ok ? ++seated_ : ++failed_;
        // Seated clients keep answering until the traffic starts (the relay gives up a device
        // silent for seconds).
        while (!play_ && !stop_) {
          if (ok) groups_[d].PollAll();
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (ok) PlayTraffic(groups_[d], loads_[d], stop_);
      });
    }
  }
  ~Drivers() { Stop(); }
  /// Waits until every share is seated; false when one could not be.
  bool WaitSeated() {
    while (seated_ + failed_ < static_cast<int>(threads_.size()))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return failed_ == 0;
  }
  void Play() { play_ = true; }
  void Stop() {
    stop_ = true;
    for (auto& t : threads_)
      if (t.joinable()) t.join();
  }
  std::uint64_t Offered() const {
    std::uint64_t n = 0;
    for (auto& l : loads_) n += l.offered;
    return n;
  }
  std::uint64_t Delivered() const {
    std::uint64_t n = 0;
    for (auto& l : loads_) n += l.delivered;
    return n;
  }
  int Lost() const {
    int n = 0;
    for (auto& g : groups_) n += g.Lost();
    return n;
  }
  /// After Stop: the busiest thread's share of a core and the worst lag behind the timetable.
  double BusiestShare() const {
    double worst = 0;
    for (auto& l : loads_)
      worst = std::max(worst, l.wallSeconds > 0 ? l.busySeconds / l.wallSeconds : 0);
    return worst;
  }
  double WorstLagMs() const {
    double worst = 0;
    for (auto& l : loads_) worst = std::max(worst, l.worstLagMs);
    return worst;
  }

 private:
  std::vector<Matches> groups_;
  std::vector<DriverLoad> loads_;
  std::vector<std::thread> threads_;
  std::atomic<int> seated_{0}, failed_{0};
  std::atomic<bool> play_{false}, stop_{false};
};

// Each client is a socket, and a process may open only so many files: past that, a share of
// the matches is driven from a child process (forked before any thread starts), which tells
// its counts through memory shared with the run.
class ForkedDrivers {
 public:
  ForkedDrivers(std::uint16_t port, int matches, int threads, double perSecond, int firstGroup) {
    void* m = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
                   -1, 0);
    shared_ = new (m) Shared();
    pid_ = fork();
    if (pid_ != 0) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    {
      Drivers d(port, matches, threads, perSecond, firstGroup);
      shared_->seated = d.WaitSeated() ? 1 : -1;
      while (!shared_->play && !shared_->stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      d.Play();
      while (!shared_->stop) {
        shared_->offered = d.Offered();
        shared_->delivered = d.Delivered();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      d.Stop();
      shared_->lost = d.Lost();
      shared_->busiest = d.BusiestShare();
      shared_->lagMs = d.WorstLagMs();
    }
    _exit(0);
  }
  ~ForkedDrivers() {
    Stop();
    munmap(shared_, sizeof(Shared));
  }
  bool WaitSeated() {
    while (shared_->seated == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return shared_->seated == 1;
  }
  void Play() { shared_->play = true; }
  void Stop() {
    shared_->stop = true;
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  std::uint64_t Offered() const { return shared_->offered; }
  std::uint64_t Delivered() const { return shared_->delivered; }
  int Lost() const { return shared_->lost; }
  double BusiestShare() const { return shared_->busiest; }
  double WorstLagMs() const { return shared_->lagMs; }

 private:
  struct Shared {
    std::atomic<int> seated{0}, lost{0};
    std::atomic<bool> play{false}, stop{false};
    std::atomic<std::uint64_t> offered{0}, delivered{0};
    std::atomic<double> busiest{0}, lagMs{0};
  };
  Shared* shared_ = nullptr;
  pid_t pid_ = -1;
};

// The bulk matches: in this process, and in a child when they need more sockets than a
// process may have.
class Bulk {
 public:
  Bulk(std::uint16_t port, int matches, int threads, double perSecond, long files) {
    const int here = std::min<long>(matches, std::max<long>(1, (files - 1000) / 2));
    if (here < matches) {
      const int childThreads = std::max(1, threads * (matches - here) / matches);
      child_ = std::make_unique<ForkedDrivers>(port, matches - here, childThreads,
                                               perSecond * (matches - here) / matches,
                                               10 + threads);
      threads = std::max(1, threads - childThreads);
    }
    here_ = std::make_unique<Drivers>(port, here, threads, perSecond * here / matches);
  }
  bool WaitSeated() { return here_->WaitSeated() & (!child_ || child_->WaitSeated()); }
  void Play() {
    here_->Play();
    if (child_) child_->Play();
  }
  void Stop() {
    here_->Stop();
    if (child_) child_->Stop();
  }
  std::uint64_t Offered() const { return here_->Offered() + (child_ ? child_->Offered() : 0); }
  std::uint64_t Delivered() const {
    return here_->Delivered() + (child_ ? child_->Delivered() : 0);
  }
  int Lost() const { return here_->Lost() + (child_ ? child_->Lost() : 0); }
  double BusiestShare() const {
    return std::max(here_->BusiestShare(), child_ ? child_->BusiestShare() : 0.0);
  }
  double WorstLagMs() const {
    return std::max(here_->WorstLagMs(), child_ ? child_->WorstLagMs() : 0.0);
  }

 private:
  std::unique_ptr<ForkedDrivers> child_;  // forked first, while this process has one thread
  std::unique_ptr<Drivers> here_;
};

void RelayLoad(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  enet_initialize();
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);

  const int count = EnvInt("BAIZE_RELAY_LOAD_MATCHES", 200);
  const double seconds = EnvInt("BAIZE_RELAY_LOAD_SECONDS", 5);
  const int relayThreads = EnvInt("BAIZE_RELAY_LOAD_THREADS", 1);
  // A driver thread keeps about 200 matches to their timetable on this kind of machine.
  const int drivers = EnvInt("BAIZE_RELAY_LOAD_DRIVERS", std::clamp(count / 150 + 1, 1, 12));
  const int probes = 5;
  const int floodPeers = 50;
  const int perThread = (count + probes) / relayThreads + probes + 1;

  for (auto _ : state) {
    // The directory is a Redis of the run's own, stopped for a phase of it.
    Redis redis;
    std::vector<std::string> relayArgs{"--redis",
                                       redis.address(),
                                       "--threads",
                                       std::to_string(relayThreads),
                                       "--max-peers",
                                       std::to_string(2 * perThread + floodPeers + 100),
                                       "--max-matches",
                                       std::to_string(perThread + 100)};
    // BAIZE_RELAY_LOAD_METRICS=127.0.0.1:9780: the relay's counters to read during the run.
    if (const char* metrics = std::getenv("BAIZE_RELAY_LOAD_METRICS"))
      relayArgs.insert(relayArgs.end(), {"--metrics", metrics});
    Relay relay(relayArgs);
    const pid_t pid = relay.process.pid();
    const char* relayCpus = std::getenv("BAIZE_RELAY_LOAD_RELAY_CPUS");
    const bool relayFirst = std::getenv("BAIZE_RELAY_LOAD_RELAY_FIFO") != nullptr;
    if (relayCpus && !PinRelay(pid, relayCpus, relayFirst)) {
      state.SkipWithError("the relay could not be put on BAIZE_RELAY_LOAD_RELAY_CPUS (first)");
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const long rssIdle = RelayRssKb(pid);

    // The relay's default 250 connection requests a second: a create placed on another thread
    // connects twice, and so does a join.
    // A thread of more than one host (past about 1,600 matches) sends creates and joins on too.
    const bool placedElsewhere = relayThreads > 1 || 2 * perThread + floodPeers + 100 > 3200;
    Bulk bulk(relay.port, count, drivers, placedElsewhere ? 110 : 180,
              static_cast<long>(files.rlim_cur));
    if (!bulk.WaitSeated()) {
      state.SkipWithError("the matches could not all be seated");
      return;
    }
    std::vector<double> relayTimes, directTimes;
    Matches probe;
    if (!probe.Seat(relay.port, probes, 3, &relayTimes)) {
      state.SkipWithError("the probe matches could not be seated");
      return;
    }
    const long rssSeated = RelayRssKb(pid);
    bulk.Play();

    // Probes and the direct pair ping in turns from this thread, one ping in flight each.
    DirectPair direct(&directTimes);
    MatchMakerClient::Settings lateSettings;
    lateSettings.relayPort = relay.port;
    lateSettings.bindHost = Loopback(7, 1);
    MatchMakerClient late(lateSettings);
    auto measure = [&](double secs) {
      relayTimes.clear();
      directTimes.clear();
      const double cpu0 = RelayCpuSeconds(pid);
      const std::uint64_t offered0 = bulk.Offered(), delivered0 = bulk.Delivered();
      const auto start = Clock::now();
      const auto end =
          start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(secs));
      auto nextPing = start;
      std::size_t relayWanted = 0, directWanted = 0;
      while (Clock::now() < end) {
        probe.PollAll();
        direct.Poll();
        late.Poll(0);
        if (Clock::now() >= nextPing && relayTimes.size() >= relayWanted &&
            directTimes.size() >= directWanted && direct.up) {
          for (auto& h : probe.hosts) h.client->Send(0, Stamp(32));
          relayWanted = relayTimes.size() + probe.hosts.size();
          direct.Ping();
          directWanted = directTimes.size() + 1;
          nextPing = Clock::now() + std::chrono::milliseconds(20);
        }
      }
      PhaseResult r;
      r.relay = Of(relayTimes);
      r.direct = Of(directTimes);
      const double wall = std::chrono::duration<double>(Clock::now() - start).count();
      r.cpuPctPer1000 = 100.0 * (RelayCpuSeconds(pid) - cpu0) / wall / (count / 1000.0);
      r.offeredPerSecond = (bulk.Offered() - offered0) / wall;
      r.deliveredPerSecond = (bulk.Delivered() - delivered0) / wall;
      return r;
    };

    PhaseResult calm = measure(seconds);

    // Redis stopped: the running matches go on, a new one is refused with the reason; once
    // Redis answers again a new one is taken.
    struct Attempt {
      bool answered = false, ok = false;
      std::string info;
    };
    auto tryCreate = [&](Attempt& a) {
      a = {};
      late.CreateMatch("late", 2, true, "", "", "", 0, 0,
                       [&a](bool ok, const std::string& info, const auto&) {
                         a = {true, ok, info};
                       });
    };
    Attempt whileStopped, afterwards;
    kill(redis.process.pid(), SIGSTOP);
    tryCreate(whileStopped);
    PhaseResult stopped = measure(seconds);
    kill(redis.process.pid(), SIGCONT);
    late.Stop();
    // Each try from a device of its own: a connection may create only so many matches.
    for (int i = 0; i < 20 && !afterwards.ok; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(i ? 250 : 0));
      lateSettings.bindHost = Loopback(7, 2 + i);
      MatchMakerClient again(lateSettings);
      afterwards = {};
      again.CreateMatch("late", 2, true, "", "", "", 0, 0,
                        [&](bool ok, const std::string& info, const auto&) {
                          afterwards = {true, ok, info};
                        });
      const auto end = Clock::now() + std::chrono::seconds(2);
      while (!afterwards.answered && Clock::now() < end) {
        again.Poll(1);
        probe.PollAll();
      }
    }
    std::atomic<bool> stopFlood{false};
    std::thread flood([&] { Flood(relay.port, floodPeers, stopFlood); });
    PhaseResult stormy = measure(seconds);
    stopFlood = true;
    flood.join();
    const double forgedSeconds = std::min(seconds, 10.0);
    const ConnectResult oneAddress = ConnectUnderFlood(relay.port, 1, 10000, forgedSeconds);
    const ConnectResult fiftyAddresses = ConnectUnderFlood(relay.port, 50, 1000, forgedSeconds);
    bulk.Stop();
    stormy.lost = bulk.Lost() + probe.Lost();
    const double busiest = bulk.BusiestShare(), lagMs = bulk.WorstLagMs();
    const bool driverBound = busiest > 0.85 || lagMs > 50;

    const double kibPerMatch = double(rssSeated - rssIdle) / (count + probes);
    state.counters["matches"] = count;
    state.counters["relay_threads"] = relayThreads;
    state.counters["driver_threads"] = drivers;
    state.counters["offered_pps"] = calm.offeredPerSecond;
    state.counters["delivered_pps"] = calm.deliveredPerSecond;
    state.counters["relay_p50_us"] = calm.relay.p50;
    state.counters["relay_p99_us"] = calm.relay.p99;
    state.counters["direct_p50_us"] = calm.direct.p50;
    state.counters["direct_p99_us"] = calm.direct.p99;
    state.counters["added_p50_us"] = calm.relay.p50 - calm.direct.p50;
    state.counters["added_p99_us"] = calm.relay.p99 - calm.direct.p99;
    state.counters["added_p999_us"] = calm.relay.p999 - calm.direct.p999;
    state.counters["p50_ratio"] = calm.direct.p50 > 0 ? calm.relay.p50 / calm.direct.p50 : 0;
    state.counters["cpu_pct_per_1000"] = calm.cpuPctPer1000;
    state.counters["rss_kb_per_match"] = kibPerMatch;
    state.counters["redis_stopped_added_p99_us"] = stopped.relay.p99 - stopped.direct.p99;
    state.counters["redis_stopped_p99_ratio"] =
        calm.relay.p99 > 0 ? stopped.relay.p99 / calm.relay.p99 : 0;
    state.counters["flood_added_p50_us"] = stormy.relay.p50 - stormy.direct.p50;
    state.counters["flood_added_p99_us"] = stormy.relay.p99 - stormy.direct.p99;
    state.counters["flood_cpu_pct_per_1000"] = stormy.cpuPctPer1000;
    state.counters["forged_1x10000_connect_p50_ms"] = oneAddress.p50Ms;
    state.counters["forged_1x10000_connect_max_ms"] = oneAddress.maxMs;
    state.counters["forged_50x1000_connect_p50_ms"] = fiftyAddresses.p50Ms;
    state.counters["forged_50x1000_connect_max_ms"] = fiftyAddresses.maxMs;
    state.counters["forged_connects_failed"] = oneAddress.failed + fiftyAddresses.failed;
    state.counters["matches_lost"] = stormy.lost;
    state.counters["driver_busiest_share"] = busiest;
    std::printf(
        "\n%d matches (%d clients) through one relay with %d thread%s, driven by %d client "
        "threads, %.0f s a phase, on a machine with %u cores (the relay on %s%s, the driver on "
        "%d):\n"
        "  packets offered %.0f a second, delivered %.0f a second\n"
        "  round trip through the relay p50 %.0f us, p99 %.0f us, p999 %.0f us; direct p50 %.0f "
        "us, p99 %.0f us, p999 %.0f us\n"
        "  added p50 %.0f us, p99 %.0f us, p999 %.0f us; relay CPU %.1f %% of a core per 1,000 "
        "matches; %.2f KiB per match\n"
        "  Redis stopped for %.0f s: added p50 %.0f us, p99 %.0f us (through the relay, p99 %.2f "
        "times the phase before); "
        "a new match %s (\"%s\"); after it a new match %s\n"
        "  with 50 garbage peers: added p50 %.0f us, p99 %.0f us, p999 %.0f us; delivered %.0f a "
        "second; CPU %.1f %% per 1,000 matches\n"
        "  forged connection requests, 10,000 a second from one address: a real device connects "
        "in %.1f ms (p50), %.1f ms at most, %d failed\n"
        "  1,000 a second from each of 50 addresses: %.1f ms (p50), %.1f ms at most, %d failed\n"
        "  clients that lost their match through all of it: %d\n"
        "  busiest driver thread %.0f %% of a core, worst send %.1f ms behind its time%s\n",
        count, 2 * count, relayThreads, relayThreads == 1 ? "" : "s", drivers, seconds,
        std::thread::hardware_concurrency(), relayCpus ? relayCpus : "any core",
        relayFirst ? ", first there" : "", DriverCores(), calm.offeredPerSecond, calm.deliveredPerSecond,
        calm.relay.p50, calm.relay.p99, calm.relay.p999, calm.direct.p50, calm.direct.p99,
        calm.direct.p999, calm.relay.p50 - calm.direct.p50, calm.relay.p99 - calm.direct.p99,
        calm.relay.p999 - calm.direct.p999, calm.cpuPctPer1000, kibPerMatch, seconds,
        stopped.relay.p50 - stopped.direct.p50, stopped.relay.p99 - stopped.direct.p99,
        calm.relay.p99 > 0 ? stopped.relay.p99 / calm.relay.p99 : 0,
        !whileStopped.answered ? "was not answered"
        : whileStopped.ok      ? "was taken"
                               : "was refused",
        whileStopped.info.c_str(),
        afterwards.ok ? "was taken" : ("was still refused: " + afterwards.info).c_str(),
        stormy.relay.p50 - stormy.direct.p50, stormy.relay.p99 - stormy.direct.p99,
        stormy.relay.p999 - stormy.direct.p999, stormy.deliveredPerSecond, stormy.cpuPctPer1000,
        oneAddress.p50Ms, oneAddress.maxMs, oneAddress.failed, fiftyAddresses.p50Ms,
        fiftyAddresses.maxMs, fiftyAddresses.failed, stormy.lost, 100 * busiest, lagMs,
        driverBound ? "\n  THE DRIVER IS THE BOTTLENECK: these figures measure the client threads, "
                      "not the relay (more BAIZE_RELAY_LOAD_DRIVERS, or fewer matches)"
                    : "");
    if (stormy.lost > 0) state.SkipWithError("matches were lost");
    if (!whileStopped.answered || whileStopped.ok || !afterwards.ok) {
      const std::string log = relay.process.Log();
      std::fprintf(stderr, "relay log:\n%s\n",
                   log.substr(log.size() > 3000 ? log.size() - 3000 : 0).c_str());
    }
    if (!whileStopped.answered || whileStopped.ok || !afterwards.ok)
      state.SkipWithError("a new match was not refused while Redis stopped, or not taken after");
    if (oneAddress.failed + fiftyAddresses.failed > 0 ||
        std::max(oneAddress.maxMs, fiftyAddresses.maxMs) > 1000)
      state.SkipWithError("a real device did not connect within a second under forged requests");
  }
}
BENCHMARK(RelayLoad)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
