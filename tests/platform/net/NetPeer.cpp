// One device of a two-process session, for the tests that run a host and a client as real
// processes. It plays a fixed script and prints one line per milestone on standard output:
//   net_peer host PORT [COUNT] [TIMEOUT_MS]
//   net_peer join ADDRESS PORT [COUNT] [TIMEOUT_MS]
// The client sends COUNT commands, each answered by a remote call; the host moves a ball, then
// hands the ball to the client, which moves it, and takes it back. Both then idle until killed
// (or 120 s pass) and say when the other side's connection ends.
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

#include "NetTestKit.h"

using namespace engine;
using nettest::TestPlayer;

namespace {

// std::endl flushes after each line, so a parent process reading through a pipe sees a milestone
// when it happens and not when a buffer fills.
void Say(const std::string& line) { std::cout << line << std::endl; }

// The three spots lie far further apart than the tolerance of Near, so reaching one cannot pass
// for another. The rest spot is about 0.76 from the origin while the host's circle has a radius of
// 0.5, so the circling ball cannot count as resting.
const Vec3 kRestSpot{0.3f, 0.0f, 0.7f};
const Vec3 kClientSpot{1.0f, 0.0f, 2.0f};
const Vec3 kHostSpot{-1.0f, 0.0f, -1.0f};
constexpr float kMotionSeconds = 2.0f;

bool Near(const Vec3& a, const Vec3& b) { return Distance(a, b) < 1e-3f; }

class PeerManager : public NetworkManager {
 public:
  // Runs for the host's own player too, hence the early return: the ball is made when a remote
  // client joins. The base call comes first so that the joining player is spawned before the ball
  // and gets object id 2, which the main loop looks up.
  void OnServerAddPlayer(NetworkConnection& c) override {
    NetworkManager::OnServerAddPlayer(c);
    if (c.isLocal()) return;
    client = c.connectionId;
    SceneObject& ball = Engine::Get().Instantiate(nettest::BallTemplate());
    Spawn(ball);
    this->ball.Reset(ball.GetComponent<NetworkIdentity>());
  }
  void OnServerDisconnect(NetworkConnection& c) override {
    Say("SERVER_DISCONNECT " + std::to_string(c.connectionId));
    NetworkManager::OnServerDisconnect(c);
  }
  void OnClientDisconnect(NetworkConnection& c) override {
    Say("CLIENT_DISCONNECT");
    NetworkManager::OnClientDisconnect(c);
  }
  // Stays kNone until a remote client joins; the hand-over passes it to AssignClientAuthority.
  int client = NetworkConnection::kNone;
  // Set on the host alone. The client finds its copy of the ball through FindBall.
  Ref<NetworkIdentity> ball;
};

// Accepts exactly 1 to count. With a count of 3, {1, 2, 3} passes, while {1, 3, 2}, {1, 2} and {1,
// 2, 3, 3} fail, so loss, repeats and reordering all show.
bool InOrder(const std::vector<int>& v, int count) {
  if (static_cast<int>(v.size()) != count) return false;
  for (int i = 0; i < count; ++i)
    if (v[static_cast<std::size_t>(i)] != i + 1) return false;
  return true;
}

// Skips a ball whose id is still 0, as it is not part of the session. The client asks again each
// frame and keeps no pointer, so a ball that comes or goes is noticed on the next frame.
NetworkIdentity* FindBall() {
  for (auto* b : Engine::Get().FindObjectsOfType<nettest::TestBall>())
    if (b->netId()) return b->identity();
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: net_peer host PORT [COUNT] [TIMEOUT_MS] | join ADDRESS PORT [COUNT] "
                 "[TIMEOUT_MS]\n";
    return 2;
  }
  const bool host = std::string(argv[1]) == "host";
  int arg = 2;
  std::string address = host ? "0.0.0.0" : argv[arg++];
  const int port = std::atoi(argv[arg++]);
  const int count = arg < argc ? std::atoi(argv[arg++]) : 20;
  const auto timeoutMs = static_cast<std::uint32_t>(arg < argc ? std::atoi(argv[arg++]) : 2000);

  Engine engine;
  SceneObject& managerObject = engine.CreateObject("NetworkManager");
  auto& m = managerObject.AddComponent<PeerManager>();
  m.networkPort = port;
  m.networkAddress = address;
  m.playerPrefab = nettest::PlayerTemplate();
  m.spawnPrefabs = {nettest::BallTemplate()};
  m.transportSettings.timeoutMs = timeoutMs;
  nettest::OnNote() = [](const std::string& line) { Say("note " + line); };

  if (host ? !m.StartHost() : !m.StartClient()) {
    Say("FAILED to start");
    return 1;
  }
  Say(host ? "HOSTING" : "JOINING");

  enum class Phase { Waiting, Counting, HandOver, ClientMoves, TakenBack, Done };
  Phase phase = Phase::Waiting;
  double motionStart = -1.0;
  int sent = 0;
  bool refusedSeen = false, converged = false, heardCounted = false;
  auto start = std::chrono::steady_clock::now();

  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(120)) {
    nettest::RealFrame(engine);
    if (!m.isNetworkActive()) continue;  // stopped after the other side ended
    NetworkIdentity* ball = host ? m.ball.get() : FindBall();
    auto* local =
        m.localPlayer() ? m.localPlayer()->sceneObject().GetComponent<TestPlayer>() : nullptr;

    if (host) {
      if (!refusedSeen)
        for (const auto& line : Log::Recent())
          if (line.find("refused") != std::string::npos) {
            Say("REFUSED " + line.substr(line.find("net:")));
            refusedSeen = true;
          }
      if (!ball) continue;
      auto* remote = ball ? nettest::FindPlayer<TestPlayer>(2) : nullptr;
      if (remote && !remote->onCount)
        remote->onCount = [](TestPlayer& p, int n) { p.Rpc<&TestPlayer::RpcCount>(n); };
      if (motionStart < 0) motionStart = Time::realtime;
      // The host's ball: a circle, then rest.
      float t = static_cast<float>(Time::realtime - motionStart);
      if (phase == Phase::Waiting || phase == Phase::Counting) {
        Vec3 p = t < kMotionSeconds ? Vec3(0.5f * std::cos(3 * t), 0, 0.5f * std::sin(3 * t))
                                    : kRestSpot;
        ball->transform().SetPosition(p);
        phase = Phase::Counting;
      }
      if (phase == Phase::Counting && remote && remote->label == "counted") {
        Say(InOrder(remote->commands, count) ? "COMMANDS_IN_ORDER" : "COMMANDS_WRONG");
        ball->AssignClientAuthority(m.client);
        phase = Phase::HandOver;
      }
      if (phase == Phase::HandOver && Near(ball->transform().position(), kClientSpot)) {
        Say("MOVED_BY_CLIENT");
        ball->RemoveClientAuthority();
        phase = Phase::TakenBack;
      }
      if (phase == Phase::TakenBack) {
        ball->transform().SetPosition(kHostSpot);
        if (remote && remote->label == "done") {
          Say("DONE");
          phase = Phase::Done;
        }
      }
      continue;
    }

    // The client.
    if (!local) continue;
    if (phase == Phase::Waiting) {
      // A command for the host's player, which is not ours: the host must refuse it.
      ByteWriter w;
      w.VarUInt(99);
      auto bytes = EncodeCall(MessageKind::Command, {1, NetworkHash("CmdCount"), w.Data()});
      m.transport()->Send(m.connections()[0]->connectionId, NetChannel::Reliable, bytes);
      phase = Phase::Counting;
    }
    if (phase == Phase::Counting) {
      for (int k = 0; k < 50 && sent < count; ++k) local->Command<&TestPlayer::CmdCount>(++sent);
      if (!converged && ball && Near(ball->transform().position(), kRestSpot)) {
        Say("TRANSFORM_CONVERGED");
        converged = true;
      }
      if (converged && static_cast<int>(local->counts.size()) >= count) {
        Say(InOrder(local->counts, count) ? "RPCS_IN_ORDER" : "RPCS_WRONG");
        local->Command<&TestPlayer::CmdSetLabel>(std::string("counted"));
        phase = Phase::HandOver;
      }
    }
    if (phase == Phase::HandOver && ball && ball->hasAuthority()) {
      Say("AUTHORITY_GAINED");
      phase = Phase::ClientMoves;
    }
    if (phase == Phase::ClientMoves) {
      if (ball->hasAuthority()) {
        ball->transform().SetPosition(kClientSpot);
      } else {
        Say("AUTHORITY_LOST");
        phase = Phase::TakenBack;
      }
    }
    if (phase == Phase::TakenBack && Near(ball->transform().position(), kHostSpot)) {
      Say("MOVED_BY_HOST");
      local->Command<&TestPlayer::CmdSetLabel>(std::string("done"));
      phase = Phase::Done;
    }
    if (phase == Phase::Done && !heardCounted && local->label == "done") {
      Say("RTT_MS " + std::to_string(m.transport()->RoundTripMs(m.connections()[0]->connectionId)));
      Say("DONE");
      heardCounted = true;
    }
  }
  return 0;
}
