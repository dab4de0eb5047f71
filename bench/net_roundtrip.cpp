// The networking layer against bare ENet, each with its host in a child process on loopback:
//  - a command that the host answers with a remote call, through the whole layer (encoding,
//    authority check, dispatch by code, decoding), against an ENet ping-pong of the same
//    bytes; the ratio of the two round-trip times is the layer's cost (target: at most 1.2);
//  - the bytes per second that transform sync of 16 rolling balls costs at the default send
//    rate, against a 64 kbit/s mobile uplink (payload, and with the ENet, UDP and IPv4 headers
//    of each datagram).
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "../tests/platform/net/NetTestKit.h"
#include "../tests/support/TestPorts.h"
#include "platform/net/EnetTransport.h"

using namespace engine;
using nettest::TestPlayer;

namespace {

// Free ports below the kernel's ephemeral range, picked before the hosts are forked; the layer's
// second session uses the port beside its first.
const std::uint16_t kPortBare = testsupport::TestPort();
const std::uint16_t kPortLayer = testsupport::TestPort(testsupport::PortUse::Udp, 2);

// The bytes the layer sends for CmdCount(n): the bare ping-pong carries the same payload.
std::vector<std::uint8_t> CommandBytes(int n) {
  ByteWriter w;
  w.VarUInt(static_cast<std::uint32_t>(n));
  return EncodeCall(MessageKind::Command, {2, NetworkHash("CmdCount"), w.Data()});
}

pid_t Fork(const std::function<void()>& child) {
  pid_t pid = fork();
  if (pid == 0) {
    child();
    _exit(0);
  }
  return pid;
}

void Reap(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

void BareEchoServer() {
  enet_initialize();
  ENetAddress address{ENET_HOST_ANY, kPortBare};
  ENetHost* host = enet_host_create(&address, 4, 3, 0, 0);
  for (;;) {
    ENetEvent e;
    while (enet_host_service(host, &e, 1) > 0) {
      if (e.type != ENET_EVENT_TYPE_RECEIVE) continue;
      ENetPacket* reply =
          enet_packet_create(e.packet->data, e.packet->dataLength, ENET_PACKET_FLAG_RELIABLE);
      enet_peer_send(e.peer, 0, reply);
      enet_packet_destroy(e.packet);
      enet_host_flush(host);
    }
  }
}

void BM_BareEnetPingPong(benchmark::State& state) {
  pid_t server = Fork(BareEchoServer);
  enet_initialize();
  ENetHost* client = enet_host_create(nullptr, 1, 3, 0, 0);
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = kPortBare;
  ENetPeer* peer = nullptr;
  ENetEvent e;
  for (int attempt = 0; attempt < 50 && !peer; ++attempt) {
    ENetPeer* p = enet_host_connect(client, &address, 3, 0);
    if (enet_host_service(client, &e, 200) > 0 && e.type == ENET_EVENT_TYPE_CONNECT)
      peer = p;
    else
      enet_peer_reset(p);
  }
  if (!peer) {
    state.SkipWithError("the echo server did not answer");
    Reap(server);
    return;
  }
  auto payload = CommandBytes(1);
  for (auto _ : state) {
    enet_peer_send(peer, 0,
                   enet_packet_create(payload.data(), payload.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(client);
    bool answered = false;
    while (!answered && enet_host_service(client, &e, 1) >= 0) {
      if (e.type == ENET_EVENT_TYPE_RECEIVE) {
        answered = true;
        enet_packet_destroy(e.packet);
      }
    }
  }
  enet_host_destroy(client);
  Reap(server);
}

void LayerHost() {
  Log::SetQuiet(true);
  Engine engine;
  auto& m = nettest::MakeManager(kPortLayer);
  m.StartHost();
  for (;;) {
    engine.Tick(1.0f / 60.0f);
    // Between frames the host sleeps in the transport until something arrives.
    for (int i = 0; i < 16; ++i) {
      m.Poll(1);
      m.Flush();
    }
    if (auto* remote = nettest::FindPlayer<TestPlayer>(2); remote && !remote->onCount)
      remote->onCount = [](TestPlayer& p, int n) { p.Rpc<&TestPlayer::RpcCount>(n); };
  }
}

void BM_LayerCommandThenRemoteCall(benchmark::State& state) {
  pid_t server = Fork(LayerHost);
  Log::SetQuiet(true);
  Engine engine;
  auto& m = nettest::MakeManager(kPortLayer);
  TestPlayer* local = nullptr;
  for (int attempt = 0; attempt < 50 && !local; ++attempt) {
    if (!m.isNetworkActive()) m.StartClient();
    for (int f = 0; f < 20 && !local; ++f) {
      nettest::RealFrame(engine);
      if (m.localPlayer()) local = m.localPlayer()->sceneObject().GetComponent<TestPlayer>();
    }
  }
  if (!local) {
    state.SkipWithError("the layer's host did not answer");
    Reap(server);
    return;
  }
  // Let the host install its answer before timing.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (int f = 0; f < 10; ++f) nettest::RealFrame(engine);
  int n = 0;
  for (auto _ : state) {
    std::size_t before = local->counts.size();
    local->Command<&TestPlayer::CmdCount>(++n);
    m.Flush();
    while (local->counts.size() == before) m.Poll(1);
  }
  m.StopClient();
  Reap(server);
}

// 16 balls rolling on circles, synced by the host to one client, in simulated time.
void BM_TransformSyncOf16Balls(benchmark::State& state) {
  Log::SetQuiet(true);
  Engine engine;
  auto& m = nettest::MakeManager(kPortLayer + 1);
  m.StartHost();
  EnetTransport client;
  client.StartClient("127.0.0.1", static_cast<std::uint16_t>(kPortLayer + 1));
  std::vector<TransportEvent> events;
  for (int i = 0; i < 200 && m.connections().size() < 2; ++i) {
    client.Poll(events, 64, 1);
    m.Poll(1);
  }
  std::vector<SceneObject*> balls;
  for (int i = 0; i < 16; ++i) {
    SceneObject& b = engine.Instantiate(nettest::BallTemplate());
    m.Spawn(b);
    balls.push_back(&b);
  }
  double seconds = 0, payload = 0, datagrams = 0;
  for (auto _ : state) {
    const float dt = 1.0f / 60.0f;
    std::uint64_t start = m.bytesSent(NetChannel::Unreliable);
    for (int frame = 0; frame < 600; ++frame) {
      float t = static_cast<float>(Time::realtime);
      for (int i = 0; i < 16; ++i) {
        float phase = 0.4f * static_cast<float>(i);
        balls[static_cast<std::size_t>(i)]->transform().SetPosition(
            Vec3(0.3f * std::cos(2 * t + phase), 0.0f, 0.3f * std::sin(2 * t + phase)));
        balls[static_cast<std::size_t>(i)]->transform().SetRotation(
            glm::angleAxis(3 * t + phase, Vec3(0, 0, 1)));
      }
      std::uint64_t before = m.bytesSent(NetChannel::Unreliable);
      engine.Tick(dt);
      if (m.bytesSent(NetChannel::Unreliable) > before) ++datagrams;
      events.clear();
      client.Poll(events, 256);
    }
    seconds += 600 * dt;
    payload += static_cast<double>(m.bytesSent(NetChannel::Unreliable) - start);
  }
  // Per datagram: ENet's protocol header (4) and send command (8), UDP (8) and IPv4 (20).
  const double headers = 40.0;
  double bitsPerSecond = (payload + datagrams * headers) * 8.0 / seconds;
  state.counters["payload_bytes_per_s"] = payload / seconds;
  state.counters["wire_kbit_per_s"] = bitsPerSecond / 1000.0;
  state.counters["share_of_64kbit_uplink"] = bitsPerSecond / 64000.0;
}

}  // namespace

BENCHMARK(BM_BareEnetPingPong)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_LayerCommandThenRemoteCall)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_TransformSyncOf16Balls)->Iterations(3);

// The ratio of the two round trips, measured in this run.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  struct Ratio : benchmark::ConsoleReporter {
    double bare = 0, layer = 0;
    void ReportRuns(const std::vector<Run>& runs) override {
      ConsoleReporter::ReportRuns(runs);
      for (const Run& r : runs) {
        if (r.benchmark_name().find("BareEnet") != std::string::npos)
          bare = r.GetAdjustedRealTime();
        if (r.benchmark_name().find("LayerCommand") != std::string::npos)
          layer = r.GetAdjustedRealTime();
      }
    }
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.bare > 0 && reporter.layer > 0)
    std::printf("layer round trip / bare ENet round trip: %.3f (target <= 1.2)\n",
                reporter.layer / reporter.bare);
  benchmark::Shutdown();
  return 0;
}
