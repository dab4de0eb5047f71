/*
 * Builds relay hosts in groups, one group per thread, and hands them all the same directory worker
 * and password worker. Start binds the hosts, tells the first how they are grouped and only then
 * lets the threads run. From there on control stays in the threads, and the node reads the hosts'
 * counters to answer count, health and metrics queries. Teardown goes the opposite way, because
 * threads point at hosts and hosts post to the directory.
 */
#include "RelayNode.h"

#include <sstream>

#include "platform/core/Log.h"

namespace relayd {

using engine::Log;
using engine::Str;

// The limits in the settings apply to one thread, not to the process. With port 7000, two threads
// and two hosts per thread, the first thread gets ports 7000 and 7001, the second 7002 and 7003.
RelayNode::RelayNode(RelaySettings settings, int threads, std::unique_ptr<MatchDirectory> directory)
    : settings_(std::move(settings)),
      directory_(std::make_shared<DirectoryWorker>(std::move(directory))) {
  std::optional<engine::relay::HostPort> publicBase;
  if (!settings_.publicAddress.empty())
    publicBase = engine::relay::ParseHostPort(settings_.publicAddress);
  // At least 1 whatever the limits, so servers_ is never empty; Start relies on that when it takes
  // the first host.
  const int hosts = RelayServer::HostsFor(settings_.limits);
  // Shares are rounded up: 5001 peers over 2 hosts gives 2501 each, so a thread may hold slightly
  // more than its limit.
  const RelayLimits each = RelayServer::LimitsOfEachHost(settings_.limits, hosts);
  for (int t = 0; t < std::max(1, threads); ++t) {
    std::vector<RelayServer*> mine;
    for (int h = 0; h < hosts; ++h) {
      // Counts on across threads rather than restarting with h, which keeps ports distinct.
      const int i = static_cast<int>(servers_.size());
      RelaySettings s = settings_;
      s.limits = each;
      // Port 0 asks the system for any free port, for every host alike.
      if (s.port != 0) s.port = static_cast<std::uint16_t>(settings_.port + i);
      // Public ports step exactly as the listening ports do, so any forwarding in front must map
      // the range one to one.
      if (publicBase) s.publicAddress = Str(publicBase->host, ":", publicBase->port + i);
      servers_.push_back(std::make_unique<RelayServer>(std::move(s), directory_, passwords_));
      // Plain pointers: servers_ keeps ownership, so hosts must outlive the threads that serve
      // them.
      mine.push_back(servers_.back().get());
    }
    threads_.push_back(std::make_unique<RelayThread>(std::move(mine)));
  }
}

// The hosts' destructors still post removals, so the directory worker must outlive them. They also
// share its ownership, so the reset lets go of it only once they are gone.
RelayNode::~RelayNode() {
  threads_.clear();    // each ends after its round
  servers_.clear();    // their matches' removals go to the directory's queue
  directory_.reset();  // which runs them before it stops
}

// The first host that fails ends the start before any thread runs; hosts bound earlier keep their
// ports until the node is destroyed.
bool RelayNode::Start() {
  for (auto& s : servers_)
    if (!s->Start()) return false;
  std::vector<std::vector<const RelayServer*>> placement;
  for (auto& t : threads_) placement.emplace_back(t->hosts().begin(), t->hosts().end());
  // Only the first host gets the grouping. A host without one picks itself in LeastBusyHost, so a
  // device sent on to it is not sent on again.
  servers_.front()->SetPlacement(placement);
  // Comes after SetPlacement because the first host's thread reads the grouping without a lock.
  for (auto& t : threads_) t->Start();
  const RelayServer& first = *servers_.front();
  // Divides evenly, since the constructor gives every thread the same number of hosts.
  const std::size_t hosts = servers_.size() / threads_.size();
  Log::Info(Str("relay: listening on ", settings_.listenHost, ":", first.boundPort(),
                ", public address ", first.publicAddress(), ", ", threads_.size(), " thread",
                threads_.size() == 1 ? "" : "s",
                hosts == 1 ? std::string() : Str(" of ", hosts, " hosts each"),
                servers_.size() == 1
                    ? std::string()
                    : Str(" (ports ", first.boundPort(), "-", servers_.back()->boundPort(), ")")));
  return true;
}

void RelayNode::BeginDrain() {
  // The exchange lets a single caller through, so a repeated or concurrent call does nothing.
  if (draining_.exchange(true)) return;
  for (auto& s : servers_) s->BeginDrain();
  Log::Info(Str("relay: draining: no new matches, ", matchCount(), " running"));
}

// Hosts are read one after another while their threads go on counting, so the total is not a
// snapshot of one instant.
std::uint64_t RelayNode::Sum(const Counter RelayCounters::*counter) const {
  std::uint64_t sum = 0;
  for (auto& s : servers_) sum += (s->counters().*counter).get();
  return sum;
}

// Hosts publish this gauge and the peer gauge at the end of a service round, so both can lag by a
// round.
std::size_t RelayNode::matchCount() const { return Sum(&RelayCounters::matches); }
std::size_t RelayNode::peerCount() const { return Sum(&RelayCounters::peers); }

// Draining is tested first and hides a directory failure. Both are states in which Create refuses
// new matches; running ones go on.
bool RelayNode::Healthy(std::string& why) const {
  if (draining_) {
    why = "draining";
    return false;
  }
  if (!directory_->health().reachable) {
    why = "the match directory is unavailable";
    return false;
  }
  why = "ok";
  return true;
}

namespace {

// Head must come once per metric, directly before its lines, as Prometheus expects a metric's
// samples together under one HELP and TYPE.
class Metrics {
 public:
  void Head(const char* name, const char* type, const char* help) {
    out_ << "# HELP " << name << ' ' << help << "\n# TYPE " << name << ' ' << type << '\n';
  }
  // Labels come ready-made without braces: thread="0" with value 5 gives name{thread="0"} 5, and
  // an empty string leaves the braces out.
  template <class V>
  void Line(const char* name, const std::string& labels, V value) {
    out_ << name << (labels.empty() ? "" : "{" + labels + "}") << ' ' << value << '\n';
  }
  template <class V>
  void One(const char* name, const char* type, const char* help, V value) {
    Head(name, type, help);
    Line(name, "", value);
  }
  std::string Text() const { return out_.str(); }

 private:
  std::ostringstream out_;
};

}  // namespace

std::string RelayNode::MetricsText() const {
  using C = RelayCounters;
  Metrics m;
  m.One("baize_relay_threads", "gauge", "Relay threads, each with ports of its own",
        threads_.size());
  m.One("baize_relay_hosts", "gauge", "ENet hosts (one port each) over all relay threads",
        servers_.size());
  m.One("baize_relay_draining", "gauge", "1 while the relay takes no new matches",
        draining_ ? 1 : 0);
  m.One("baize_relay_matches", "gauge", "Matches held now", matchCount());
  m.One("baize_relay_peers", "gauge", "Connections held now", peerCount());
  m.Head("baize_relay_thread_matches", "gauge", "Matches held now by each relay thread");
  for (std::size_t i = 0; i < threads_.size(); ++i) {
    std::uint64_t n = 0;
    // Two hosts holding 3 and 4 matches make one line of 7 for their thread.
    for (const RelayServer* h : threads_[i]->hosts()) n += h->counters().matches.get();
    m.Line("baize_relay_thread_matches", Str("thread=\"", i, "\""), n);
  }
  m.One("baize_relay_matches_created_total", "counter", "Matches created", Sum(&C::matchesCreated));
  m.One("baize_relay_matches_ended_total", "counter", "Matches ended", Sum(&C::matchesEnded));
  m.One("baize_relay_matches_placed_elsewhere_total", "counter",
        "Creates sent on to a less busy relay thread", Sum(&C::matchesRedirected));
  m.Head("baize_relay_packets_total", "counter", "Packets from devices (in) and to them (out)");
  m.Line("baize_relay_packets_total", "direction=\"in\"", Sum(&C::packetsIn));
  m.Line("baize_relay_packets_total", "direction=\"out\"", Sum(&C::packetsOut));
  m.Head("baize_relay_bytes_total", "counter", "Payload bytes from devices (in) and to them (out)");
  m.Line("baize_relay_bytes_total", "direction=\"in\"", Sum(&C::bytesIn));
  m.Line("baize_relay_bytes_total", "direction=\"out\"", Sum(&C::bytesOut));
  m.One("baize_relay_packets_relayed_total", "counter", "Game packets forwarded to the other seat",
        Sum(&C::packetsRelayed));
  m.One("baize_relay_packets_dropped_total", "counter", "Game packets with no other seat to go to",
        Sum(&C::packetsDropped));
  m.Head("baize_relay_peers_dropped_total", "counter", "Peers disconnected for breaking a rule");
  // The number also indexes the table in DropReasonName, so a reason added before Count needs its
  // name there at the same position. Reasons still at zero are written too.
  for (int r = 0; r < static_cast<int>(DropReason::Count); ++r) {
    std::uint64_t n = 0;
    for (auto& s : servers_) n += s->counters().dropsBy[r].get();
    m.Line("baize_relay_peers_dropped_total",
           Str("reason=\"", DropReasonName(static_cast<DropReason>(r)), "\""), n);
  }
  // The same count as the rate line above under a name of its own; adding the two would count
  // peers twice.
  std::uint64_t rateLimited = 0;
  for (auto& s : servers_)
    rateLimited += s->counters().dropsBy[static_cast<int>(DropReason::Rate)].get();
  m.One("baize_relay_rate_limited_peers_total", "counter",
        "Peers dropped for sending more packets a second than allowed", rateLimited);
  m.Head("baize_relay_requests_refused_total", "counter",
         "Creates and joins refused through no fault of the device");
  // Unlike a drop, a refusal leaves the device connected.
  for (int r = 0; r < static_cast<int>(RefusalReason::Count); ++r) {
    std::uint64_t n = 0;
    for (auto& s : servers_) n += s->counters().refusedBy[r].get();
    m.Line("baize_relay_requests_refused_total",
           Str("reason=\"", RefusalReasonName(static_cast<RefusalReason>(r)), "\""), n);
  }
  m.Head("baize_relay_handshakes_total", "counter",
         "Connection requests seen, and those refused before ENet took them");
  m.Line("baize_relay_handshakes_total", "result=\"seen\"", Sum(&C::handshakes));
  m.Line("baize_relay_handshakes_total", "result=\"refused_per_address\"",
         Sum(&C::handshakesRefusedPerAddress));
  m.Line("baize_relay_handshakes_total", "result=\"refused_budget\"",
         Sum(&C::handshakesRefusedBudget));
  m.Line("baize_relay_handshakes_total", "result=\"not_enet\"", Sum(&C::notEnet));
  // Read once, so the directory figures below belong to the same reading.
  const DirectoryHealth h = directory_->health();
  m.One("baize_relay_directory_up", "gauge", "1 while the match directory (Redis) answers",
        h.reachable ? 1 : 0);
  // Carries only sum and count, no quantiles; 1.5 seconds over 300 calls means 5 ms a call on
  // average.
  m.Head("baize_relay_directory_call_seconds", "summary",
         "Time of each call to the match directory (Redis round trips)");
  m.Line("baize_relay_directory_call_seconds_sum", "", h.callSeconds);
  m.Line("baize_relay_directory_call_seconds_count", "", h.calls);
  m.One("baize_relay_directory_errors_total", "counter",
        "Directory calls that failed (connection lost, time-out, refused)", h.errors);
  return m.Text();
}

}  // namespace relayd
