#pragma once
// One device of an online match in a test: an engine with the network manager and the match
// finder, stepped frame by frame while the other peers of the test are polled.
#include <functional>
#include <initializer_list>
#include <string>

#include "RelaySession.h"
#include "network/GameFinder.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "support/EngineWorld.h"

namespace onlinetest {

struct OnlineDevice {
  testsupport::EngineWorld world;
  engine::Ref<engine::NetworkManager> manager;
  engine::Ref<GameFinder> finder;

  explicit OnlineDevice(engine::MatchMakerClient::Settings relay) {
    world.Build([&] {
      auto& net = engine::Instantiate({"NetworkManager", [](engine::SceneObject& o) {
                                         o.AddComponent<engine::NetworkManager>();
                                       }});
      manager.Reset(net.GetComponent<engine::NetworkManager>());
      manager->matchMakerSettings = relay;
      finder.Reset(engine::Instantiate(GameFinder::Prefab()).GetComponent<GameFinder>());
    });
  }
  // As scene navigation asks once the match scene is up.
  void StartMatchMaking() { finder->sceneObject().SendMessage(GameFinder::START_MATCH_MAKING); }
  // Frames of the device, with the other peers of the test polled in between.
  bool StepUntil(const std::function<bool()>& done,
                 std::initializer_list<engine::MatchMakerClient*> others = {},
                 const std::function<void()>& alsoEachFrame = nullptr) {
    const auto end = relaytest::Clock::now() + std::chrono::seconds(8);
    while (!done()) {
      if (relaytest::Clock::now() > end) return false;
      world.Step();
      for (auto* c : others) c->Poll(1);
      if (alsoEachFrame) alsoEachFrame();
    }
    return true;
  }
};

inline bool Logged(const std::string& fragment) {
  for (const auto& line : engine::Log::Recent())
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace onlinetest
