#pragma once
// Networked objects for the tests of the networking layer: a player with synchronised
// variables, commands and remote calls that note what they saw, and a ball that moves.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkManager.h"
#include "platform/net/NetworkTransform.h"

namespace nettest {

/// Every notification and call any test object received, in order, as text.
inline std::vector<std::string>& Journal() {
  // A static inside an inline function is one list for the whole program, whichever source file
  // asks for it.
  static std::vector<std::string> journal;
  return journal;
}
// Empty unless a program sets it; the two-process peer uses it to print notes as they happen.
inline std::function<void(const std::string&)>& OnNote() {
  static std::function<void(const std::string&)> fn;
  return fn;
}
inline void Note(const std::string& line) {
  Journal().push_back(line);
  // Calling an empty std::function throws, so it is tested first.
  if (OnNote()) OnNote()(line);
}

class TestPlayer : public engine::NetworkBehaviour {
 public:
  // One separate bit per variable, so a set of changes is their sum: score and spot together give
  // 2 | 4 = 6.
  static constexpr std::uint32_t LABEL_BIT = 1;
  static constexpr std::uint32_t SCORE_BIT = 2;
  static constexpr std::uint32_t SPOT_BIT = 4;

  std::string label;
  int score = 0;
  engine::Vec3 spot{0.0f};
  std::vector<int> counts;                        // RpcCount arguments in arrival order
  std::vector<int> commands;                      // CmdCount arguments in arrival order (host)
  std::function<void(TestPlayer&, int)> onCount;  // the host's answer to CmdCount

  TestPlayer() {
    RegisterSyncVar(label, LABEL_BIT,
                    std::function<void(const std::string&)>(
                        [this](const std::string& v) { Note(Who() + " hook label=" + v); }));
    RegisterSyncVar(score, SCORE_BIT);
    RegisterSyncVar(spot, SPOT_BIT);
    RegisterCommand<&TestPlayer::CmdSetLabel>();
    RegisterCommand<&TestPlayer::CmdCount>();
    RegisterCommand<&TestPlayer::CmdAim>();
    RegisterRpc<&TestPlayer::RpcCount>();
    RegisterRpc<&TestPlayer::RpcShow>();
  }

  std::string Who() const { return "player" + std::to_string(netId()); }
  // The setters go through SetSyncVar, which marks the bit when the value differs. A plain
  // assignment to the field would mark nothing, and the other side would not be told.
  void SetLabel(const std::string& v) { SetSyncVar(v, label, LABEL_BIT); }
  void SetScore(int v) { SetSyncVar(v, score, SCORE_BIT); }
  void SetSpot(engine::Vec3 v) { SetSyncVar(v, spot, SPOT_BIT); }

  void CmdSetLabel(std::string v) { SetLabel(v); }
  // The number is recorded before the answer goes out, so onCount already finds it in the list.
  void CmdCount(int n) {
    commands.push_back(n);
    if (onCount) onCount(*this, n);
  }
  void CmdAim(engine::Vec3 direction, float power) {
    Note(Who() + " aim " + std::to_string(direction.x) + " " + std::to_string(power));
  }
  // Kept out of the journal, so large numbers of counted calls do not bury the other notes.
  void RpcCount(int n) { counts.push_back(n); }
  void RpcShow(std::string text, std::vector<int> numbers, bool flag) {
    std::string line = Who() + " show " + text + (flag ? " yes" : " no");
    for (int n : numbers) line += " " + std::to_string(n);
    Note(line);
  }

  // Open to the tests: the protected senders.
  template <auto Member, class... A>
  void Command(const A&... args) {
    SendCommand<Member>(args...);
  }
  template <auto Member, class... A>
  void Rpc(const A&... args) {
    SendRpc<Member>(args...);
  }

  void OnStartServer() override { Note(Who() + " start server"); }
  void OnStartClient() override { Note(Who() + " start client"); }
  void OnStartLocalPlayer() override { Note(Who() + " local player"); }
};

class TestBall : public engine::NetworkBehaviour {
 public:
  TestBall() { RegisterRpc<&TestBall::RpcRoll>(); }
  void RpcRoll() { Note("ball" + std::to_string(netId()) + " roll"); }
  void OnStartClient() override { Note("ball" + std::to_string(netId()) + " start client"); }
  void OnStartAuthority() override { Note("ball" + std::to_string(netId()) + " authority on"); }
  void OnStopAuthority() override { Note("ball" + std::to_string(netId()) + " authority off"); }
};

// The name matters on the wire: a spawn carries its hash as the asset id, so both sides need a
// template with this same name.
inline engine::Template PlayerTemplate() {
  return {"TestPlayer", [](engine::SceneObject& o) {
            o.AddComponent<engine::NetworkIdentity>();
            o.AddComponent<TestPlayer>();
          }};
}

inline engine::Template BallTemplate() {
  return {"TestBall", [](engine::SceneObject& o) {
            // Needed for the hand-over in the two-process script, where the host gives the ball to
            // a client.
            o.AddComponent<engine::NetworkIdentity>().allowClientAuthority = true;
            o.AddComponent<TestBall>();
            o.AddComponent<engine::NetworkTransform>();
          }};
}

/// A network manager on its own object, set up with the test templates.
inline engine::NetworkManager& MakeManager(int port, std::uint32_t timeoutMs = 2000) {
  // The engine owns this object, so the returned reference is valid no longer than that engine.
  engine::SceneObject& o = engine::Engine::Get().CreateObject("NetworkManager");
  auto& m = o.AddComponent<engine::NetworkManager>();
  // These settings must be in place before StartHost or StartClient is called on the result.
  m.networkPort = port;
  m.networkAddress = "127.0.0.1";
  m.playerPrefab = PlayerTemplate();
  m.spawnPrefabs = {BallTemplate()};
  m.transportSettings.timeoutMs = timeoutMs;
  return m;
}

/// One frame of real time: the network needs the wall clock to move.
inline void RealFrame(engine::Engine& engine) {
  // Shared by all callers and kept between tests. After a pause of 3 s the measured step would be
  // 3 s, so the tick is capped at 0.1 s and the simulation does not leap.
  static auto last = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  auto now = std::chrono::steady_clock::now();
  float dt = std::chrono::duration<float>(now - last).count();
  last = now;
  engine.Tick(std::min(dt, 0.1f));
}

template <class T>
T* FindPlayer(std::uint32_t netId) {
  // Gives null when there is no manager, when no object has this id, or when the object lacks the
  // component, so callers can poll it while a spawn is still under way.
  auto* m = engine::NetworkManager::Instance();
  engine::NetworkIdentity* id = m ? m->FindObject(netId) : nullptr;
  return id ? id->sceneObject().GetComponent<T>() : nullptr;
}

}  // namespace nettest
