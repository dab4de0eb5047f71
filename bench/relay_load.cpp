// Load on one baize-relay, all on loopback and bounded in time: hundreds of matches (two clients
// each) exchanging a match's traffic, the relay's added round trip measured against a direct
// ENet connection in the same run, its CPU per 100 matches and memory per match; then the same
// with 50 extra peers throwing garbage at it; then forged connection requests, 10,000 a second
// from one address and 1,000 a second from each of 50, while a real device keeps connecting
// (how long it takes); and a check that no match was lost.
//
//   build/bench/bench_relay_load                      (500 matches, 10 s a phase)
//   BAIZE_RELAY_LOAD_MATCHES=50 BAIZE_RELAY_LOAD_SECONDS=2 build/bench/bench_relay_load
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <sys/resource.h>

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

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v ? std::max(1, std::atoi(v)) : fallback;
}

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
  std::istringstream rest(s.substr(s.rfind(')') + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::atof(field.c_str());
    if (i == 15) stime = std::atof(field.c_str());
  }
  return (utime + stime) / sysconf(_SC_CLK_TCK);
}

struct Percentiles {
  double p50 = 0, p99 = 0;
};
Percentiles Of(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)]};
}

std::vector<std::uint8_t> Stamp(std::size_t size) {
  std::vector<std::uint8_t> b(std::max<std::size_t>(size, 8));
  const std::int64_t t = Clock::now().time_since_epoch().count();
  std::memcpy(b.data(), &t, 8);
  return b;
}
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

  bool Seat(std::uint16_t port, int count, int addressGroup, std::vector<double>* echoTimes) {
    hosts.resize(count);
    joiners.resize(count);
    ids.assign(count, 0);
    int created = 0, joined = 0;
    for (int i = 0; i < count; ++i) {
      for (int side = 0; side < 2; ++side) {
        Side& s = side ? joiners[i] : hosts[i];
        MatchMakerClient::Settings set;
        set.relayPort = port;
        set.timeLimit = std::chrono::milliseconds(20000);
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
      hosts[i].client->CreateMatch("", 2, true, "", "", "", 0, 0,
                                   [this, i, &created](bool ok, const std::string&, const auto& m) {
                                     if (ok) ids[i] = m.networkId, ++created;
                                   });
    }
    if (!Pump([&] { return created == count; }, 30)) return false;
    for (int i = 0; i < count; ++i)
      joiners[i].client->JoinMatch(
          ids[i], "", "", "", 0, 0,
          [&joined](bool ok, const std::string&, const auto&) { joined += ok; });
    return Pump(
        [&] {
          if (joined < count) return false;
          for (auto& h : hosts)
            if (!h.client->otherSeatPresent()) return false;
          return true;
        },
        30);
  }
  bool Pump(const std::function<bool()>& done, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (Clock::now() > end) return false;
      PollAll();
    }
    return true;
  }
  void PollAll() {
    for (auto& s : hosts) s.client->Poll(0);
    for (auto& s : joiners) s.client->Poll(0);
  }
  int Lost() const {
    int n = 0;
    for (auto& s : hosts) n += s.lost > 0 || !s.client->inMatch();
    for (auto& s : joiners) n += s.lost > 0 || !s.client->inMatch();
    return n;
  }
};

// A match's traffic: the host's ball transforms 20 times a second (16 balls: position, rotation
// and velocity, about 450 bytes) and a few game messages a second each way.
void PlayTraffic(Matches& m, const std::atomic<bool>& stop) {
  const auto start = Clock::now();
  const int n = static_cast<int>(m.hosts.size());
  std::vector<std::uint8_t> sync(450, 0x5a), game(32, 0x11);
  std::vector<std::int64_t> nextSync(n), nextGame(n);
  for (int i = 0; i < n; ++i) nextSync[i] = nextGame[i] = i * 50'000'000LL / n;
  while (!stop) {
    const std::int64_t now = (Clock::now() - start).count();
    for (int i = 0; i < n; ++i) {
      if (now >= nextSync[i]) {
        m.hosts[i].client->Send(1, sync);
        nextSync[i] += 50'000'000;
      }
      if (now >= nextGame[i]) {
        m.hosts[i].client->Send(0, game);
        m.joiners[i].client->Send(0, game);
        nextGame[i] += 333'000'000;
      }
    }
    m.PollAll();
  }
}

// ---- The baseline: the same echo over a direct ENet connection ----

struct DirectPair {
  ENetHost* server = nullptr;
  ENetHost* client = nullptr;
  ENetPeer* toServer = nullptr;
  bool up = false;
  std::vector<double>* times = nullptr;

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
        links[i] = enet_host_connect(hosts[i], &relay, 3, 0);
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

ConnectResult ConnectUnderFlood(std::uint16_t port, int sources, double perSecond,
                                double seconds) {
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
  double cpuPctPer100 = 0;
  int lost = 0;
};

void RelayLoad(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  enet_initialize();
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);

  const int count = EnvInt("BAIZE_RELAY_LOAD_MATCHES", 500);
  const double seconds = EnvInt("BAIZE_RELAY_LOAD_SECONDS", 10);
  const int probes = 5;
  const int floodPeers = 50;

  for (auto _ : state) {
    Relay relay({"--max-peers",
                 std::to_string(std::min(4095, 2 * (count + probes) + floodPeers + 100)),
                 "--max-matches", std::to_string(count + probes + 100)});
    const pid_t pid = relay.process.pid();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const long rssIdle = RelayRssKb(pid);

    Matches bulk;
    if (!bulk.Seat(relay.port, count, 1, nullptr)) {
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

    std::atomic<bool> stopTraffic{false};
    std::thread traffic([&] { PlayTraffic(bulk, stopTraffic); });

    // Probes and the direct pair ping in turns from this thread, one ping in flight each.
    DirectPair direct(&directTimes);
    auto measure = [&](double secs) {
      relayTimes.clear();
      directTimes.clear();
      const double cpu0 = RelayCpuSeconds(pid);
      const auto start = Clock::now();
      const auto end =
          start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(secs));
      auto nextPing = start;
      std::size_t relayWanted = 0, directWanted = 0;
      while (Clock::now() < end) {
        probe.PollAll();
        direct.Poll();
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
      r.cpuPctPer100 = 100.0 * (RelayCpuSeconds(pid) - cpu0) / wall / (count / 100.0);
      return r;
    };

    PhaseResult calm = measure(seconds);
    std::atomic<bool> stopFlood{false};
    std::thread flood([&] { Flood(relay.port, floodPeers, stopFlood); });
    PhaseResult stormy = measure(seconds);
    stopFlood = true;
    flood.join();
    const double forgedSeconds = std::min(seconds, 10.0);
    const ConnectResult oneAddress = ConnectUnderFlood(relay.port, 1, 10000, forgedSeconds);
    const ConnectResult fiftyAddresses = ConnectUnderFlood(relay.port, 50, 1000, forgedSeconds);
    stopTraffic = true;
    traffic.join();
    stormy.lost = bulk.Lost() + probe.Lost();

    state.counters["matches"] = count;
    state.counters["relay_p50_us"] = calm.relay.p50;
    state.counters["relay_p99_us"] = calm.relay.p99;
    state.counters["direct_p50_us"] = calm.direct.p50;
    state.counters["direct_p99_us"] = calm.direct.p99;
    state.counters["added_p50_us"] = calm.relay.p50 - calm.direct.p50;
    state.counters["added_p99_us"] = calm.relay.p99 - calm.direct.p99;
    state.counters["p50_ratio"] = calm.direct.p50 > 0 ? calm.relay.p50 / calm.direct.p50 : 0;
    state.counters["cpu_pct_per_100"] = calm.cpuPctPer100;
    state.counters["rss_kb_per_match"] = double(rssSeated - rssIdle) / (count + probes);
    state.counters["flood_added_p50_us"] = stormy.relay.p50 - stormy.direct.p50;
    state.counters["flood_added_p99_us"] = stormy.relay.p99 - stormy.direct.p99;
    state.counters["flood_cpu_pct_per_100"] = stormy.cpuPctPer100;
    state.counters["forged_1x10000_connect_p50_ms"] = oneAddress.p50Ms;
    state.counters["forged_1x10000_connect_max_ms"] = oneAddress.maxMs;
    state.counters["forged_50x1000_connect_p50_ms"] = fiftyAddresses.p50Ms;
    state.counters["forged_50x1000_connect_max_ms"] = fiftyAddresses.maxMs;
    state.counters["forged_connects_failed"] = oneAddress.failed + fiftyAddresses.failed;
    state.counters["matches_lost"] = stormy.lost;
    std::printf(
        "\n%d matches (%d clients) through one relay, %.0f s a phase:\n"
        "  round trip through the relay p50 %.0f us, p99 %.0f us; direct p50 %.0f us, p99 %.0f us\n"
        "  added p50 %.0f us, p99 %.0f us; relay CPU %.1f %% of a core per 100 matches; "
        "%.1f KiB per match\n"
        "  with 50 garbage peers: through the relay p50 %.0f us, p99 %.0f us (direct p50 %.0f, "
        "p99 %.0f); CPU %.1f %% per 100 matches\n"
        "  forged connection requests, 10,000 a second from one address: a real device connects "
        "in %.1f ms (p50), %.1f ms at most, %d failed\n"
        "  1,000 a second from each of 50 addresses: %.1f ms (p50), %.1f ms at most, %d failed\n"
        "  clients that lost their match through all of it: %d\n",
        count, 2 * count, seconds, calm.relay.p50, calm.relay.p99, calm.direct.p50, calm.direct.p99,
        calm.relay.p50 - calm.direct.p50, calm.relay.p99 - calm.direct.p99, calm.cpuPctPer100,
        double(rssSeated - rssIdle) / (count + probes), stormy.relay.p50, stormy.relay.p99,
        stormy.direct.p50, stormy.direct.p99, stormy.cpuPctPer100, oneAddress.p50Ms,
        oneAddress.maxMs, oneAddress.failed, fiftyAddresses.p50Ms, fiftyAddresses.maxMs,
        fiftyAddresses.failed, stormy.lost);
    if (stormy.lost > 0) state.SkipWithError("matches were lost");
    if (oneAddress.failed + fiftyAddresses.failed > 0 ||
        std::max(oneAddress.maxMs, fiftyAddresses.maxMs) > 1000)
      state.SkipWithError("a real device did not connect within a second under forged requests");
  }
}
BENCHMARK(RelayLoad)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
