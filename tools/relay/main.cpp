// baize-relay: lists, creates and joins two-seat matches and relays the game's traffic between
// the two devices of each match, so that neither needs an open port.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <thread>

#include "LocalMatchDirectory.h"
#include "MetricsServer.h"
#include "RedisMatchDirectory.h"
#include "RelayNode.h"
#include "platform/core/Log.h"

namespace {

// SIGTERM asks for a drain (a second one for a stop at once); SIGINT stops at once.
std::atomic<int> gTerms{0};
// Both flags are only set in the handlers and read by main's loop, so a signal takes effect at the
// loop's next pass, about 20 ms later at most. A handler must do no more than this: logging or
// taking a lock inside one is not allowed.
std::atomic<bool> gStop{false};

void OnTerm(int) { ++gTerms; }
void OnInterrupt(int) { gStop = true; }

// hardware_concurrency may answer 0 when the core count is unknown; the max turns that into one
// thread.
int DefaultThreads() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

}  // namespace

// Exits with 2 for a malformed --redis, 1 when Redis, the node or the metrics page cannot start,
// and 0 after any ordinary stop, including one that cut matches short.
int main(int argc, char** argv) {
  relayd::RelaySettings s;
  // An alias into s, so the limit options below write straight into the settings the node is built
  // from.
  relayd::RelayLimits& l = s.limits;
  std::string redis;
  int ttlSeconds = 30;
  std::string keyPrefix = "baize:";
  double runSeconds = 0;
  double statsEvery = 0;
  int threads = 0;
  std::string metrics;
  double drainSeconds = 30;

  CLI::App app{"baize-relay: match making and relaying for online Baize matches", "baize-relay"};
  app.set_version_flag("--version", std::string("baize-relay ") + BAIZE_VERSION,
                       "Show the version and exit");
  // Every setting below is also a key of the file: "port = 7780", "redis = \"127.0.0.1:6379\"".
  // A key the relay does not know is an error, so a misspelt setting is never silently ignored.
  app.set_config("--config", "",
                 "Read settings from this file (key = value, one per line); "
                 "the command line overrides it")
      ->type_name("FILE");
  app.allow_config_extras(CLI::config_extras_mode::error);
  app.add_option("--listen", s.listenHost, "Address to listen on")->capture_default_str();
  app.add_option("--port", s.port, "UDP port to listen on")->capture_default_str();
  app.add_option("--public-address", s.publicAddress,
                 "host:port devices use to reach this relay (default: listen address and port)");
  app.add_option("--redis", redis,
                 "host:port of a Redis server shared by several relays (default: this relay keeps "
                 "its own matches in memory)");
  app.add_option("--redis-ttl", ttlSeconds, "Seconds a match lives in Redis unless refreshed")
      ->capture_default_str()
      ->check(CLI::Range(3, 3600));
  app.add_option("--redis-prefix", keyPrefix, "Prefix of every Redis key")->capture_default_str();
  app.add_option("--max-packet-bytes", l.maxPacketBytes, "Largest packet a peer may send")
      ->capture_default_str()
      ->check(CLI::Range(64, 1 << 20));
  app.add_option("--packets-per-second", l.packetsPerSecond, "Packets a peer may send each second")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  app.add_option("--packet-burst", l.packetBurst, "Packets a peer may send at once")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  app.add_option("--matches-per-connection", l.matchesPerConnection,
                 "Matches one connection may create")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  app.add_option("--connections-per-address", l.connectionsPerAddress,
                 "Connections one IP address may hold at once")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  app.add_option("--handshakes-per-address", l.handshakes.attemptsPerAddress,
                 "Connection requests one IP address may make at once (one more each second)")
      ->capture_default_str()
      ->check(CLI::Range(1.0, 4096.0));
  app.add_option("--handshakes-per-second", l.handshakes.attemptsPerSecond,
                 "Connection requests all addresses together may make each second")
      ->capture_default_str()
      ->check(CLI::Range(1.0, 100000.0));
  app.add_option("--wrong-passwords", l.wrongPasswordsPerConnection,
                 "Wrong match passwords one connection may try")
      ->capture_default_str();
  app.add_option("--max-queued-packets", l.maxQueuedPackets,
                 "Packets that may wait for one slow peer before it is dropped")
      ->capture_default_str()
      ->check(CLI::Range(16, 1 << 16));
  app.add_option("--max-peers", l.maxPeers,
                 "Connections each relay thread holds at once; a thread holding more than about "
                 "3,200 serves them on more than one port")
      ->capture_default_str()
      ->check(CLI::Range(1, 32768));
  app.add_option("--max-matches", l.maxMatches, "Matches each relay thread holds at once")
      ->capture_default_str();
  app.add_option("--threads", threads,
                 "Relay threads, each serving its matches on UDP ports of its own: --port and the "
                 "ports after it (0: one per core)")
      ->capture_default_str()
      ->check(CLI::Range(0, 256));
  app.add_option("--metrics", metrics,
                 "host:port serving the counters (/metrics, Prometheus text) and /healthz over "
                 "HTTP, e.g. 127.0.0.1:9780 (default: none)");
  app.add_option("--drain-seconds", drainSeconds,
                 "On SIGTERM, seconds running matches may go on (none start) before the relay "
                 "exits")
      ->capture_default_str()
      ->check(CLI::Range(0.0, 86400.0));
  app.add_option("--run-seconds", runSeconds, "Stop after this many seconds (0: until signalled)")
      ->capture_default_str();
  app.add_option("--stats-every", statsEvery, "Print the counters every so many seconds (0: never)")
      ->capture_default_str();
  // Until this line every variable holds its default. The macro returns from main on a bad option,
  // --help or --version, before anything has been opened.
  CLI11_PARSE(app, argc, argv);
  // The burst has no option of its own: it is one second's allowance, so 200 a second also means
  // 200 at once. It has to follow the parse, or it would copy the default rate instead of the
  // configured one.
  l.handshakes.attemptsBurst = l.handshakes.attemptsPerSecond;

  std::unique_ptr<relayd::MatchDirectory> directory;
  if (redis.empty()) {
    directory = std::make_unique<relayd::LocalMatchDirectory>();
  } else {
    auto hp = engine::relay::ParseHostPort(redis);
    if (!hp) {
      std::fprintf(stderr, "--redis wants host:port, not %s\n", redis.c_str());
      return 2;
    }
    auto shared =
        std::make_unique<relayd::RedisMatchDirectory>(relayd::RedisMatchDirectory::Settings{
            hp->host, hp->port, std::chrono::seconds(ttlSeconds), keyPrefix});
    // Checked before any relay thread exists, so a wrong address ends the start-up with a message.
    if (!shared->connected()) {
      std::fprintf(stderr, "cannot reach Redis at %s\n", redis.c_str());
      return 1;
    }
    directory = std::move(shared);
  }

  // The node takes over the directory; the local pointer is null from here on.
  relayd::RelayNode node(s, threads > 0 ? threads : DefaultThreads(), std::move(directory));
  if (!node.Start()) return 1;
  // Declared after node so that it is destroyed first: its callbacks hold a reference to node and
  // must not outlive it.
  std::unique_ptr<relayd::MetricsServer> page;
  if (!metrics.empty()) {
    page = std::make_unique<relayd::MetricsServer>(
        [&node] { return node.MetricsText(); },
        [&node](std::string& why) { return node.Healthy(why); });
    if (!page->Start(metrics)) return 1;
  }
  // Until these two lines run, either signal has its default effect and ends the process without a
  // drain.
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnTerm);

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  // Starting at `start` makes the first stats line come on the first pass, not a whole interval
  // later.
  auto nextStats = start;
  // Means nothing until a drain begins; the loop reads it only while the node is draining.
  Clock::time_point drainEnd{};
  while (!gStop) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto now = Clock::now();
    if (runSeconds > 0 && now - start >= std::chrono::duration<double>(runSeconds)) break;
    // Tested before the drain is begun, so two SIGTERMs arriving within one sleep stop the relay
    // without draining.
    if (gTerms > 1) break;
    // gTerms stays at 1 for the whole drain. Without the draining() test each pass would move
    // drainEnd forward and the deadline would never come.
    if (gTerms == 1 && !node.draining()) {
      node.BeginDrain();
      // The cast is needed because a fractional count of seconds does not convert to the clock's
      // integer ticks by itself. With --drain-seconds 0 the deadline is `now`, and the test below
      // ends the loop in this same pass.
      drainEnd = now + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(drainSeconds));
    }
    // The count logged is 0 when the matches ended by themselves, otherwise what was still running
    // at the deadline.
    if (node.draining() && (node.matchCount() == 0 || now >= drainEnd)) {
      engine::Log::Info(engine::Str("relay: drained, ", node.matchCount(), " matches cut short"));
      break;
    }
    if (statsEvery > 0 && now >= nextStats) {
      // Counted from now, not from the missed time, so a late pass causes no run of catch-up
      // lines: with an interval of 1, lines come roughly 1 to 1.02 seconds apart.
      nextStats = now + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(statsEvery));
      using C = relayd::RelayCounters;
      std::printf("stats peers=%zu matches=%zu relayed=%llu dropped=%llu peers_dropped=%llu\n",
                  node.peerCount(), node.matchCount(),
                  static_cast<unsigned long long>(node.Sum(&C::packetsRelayed)),
                  static_cast<unsigned long long>(node.Sum(&C::packetsDropped)),
                  static_cast<unsigned long long>(node.Sum(&C::peersDropped)));
      // Stdout to a pipe or file is block-buffered, so without the flush lines would sit unseen
      // until the buffer filled.
      std::fflush(stdout);
    }
  }
  engine::Log::Info("relay: stopping");
  return 0;
}
