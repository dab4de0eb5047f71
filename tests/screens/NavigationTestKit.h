#pragma once
// What the navigation, start-up and menu tests share: the build's scene list with stand-ins for
// screens built elsewhere, and ways to run a scene change to its end and to press a control.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "scenes/SceneList.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "screens/Loader.h"
#include "screens/PoolSceneManager.h"
#include "support/World.h"

namespace navtest {

// A stand-in screen: its loader, and nothing else.
inline void StandInScene() { engine::Instantiate(Loader::Prefab()); }

// The build's list with the named entries built by `stands` (positions unchanged).
inline std::vector<engine::SceneEntry> ListWith(
    const std::map<std::string, std::function<void()>>& stands) {
  std::vector<engine::SceneEntry> list = scenes::SceneList();
  for (auto& entry : list)
    if (auto it = stands.find(entry.name); it != stands.end()) entry.build = it->second;
  return list;
}

// The build's list with a stand-in for every screen that other subsystems build.
inline std::vector<engine::SceneEntry> ListWithStandIns() {
  return ListWith({{"Shop", StandInScene},
                   {"Lobby_LAN", StandInScene},
                   {"Game_Local", StandInScene},
                   {"Game_Net", StandInScene},
                   {"CricketMenu", StandInScene}});
}

// True while a scene change is covering the screen.
inline bool Fading() {
  PoolSceneManager* navigation = PoolSceneManager::Instance();
  return navigation && navigation->fader && navigation->fader->activeSelf();
}

// Steps until no scene change is under way and `scene` is the active one.
inline bool ArriveAt(testsupport::World& world, const std::string& scene, int maxFrames = 600) {
  return world.StepUntil(
      [&] { return !Fading() && engine::SceneManager::ActiveSceneName() == scene; }, maxFrames);
}

// The centre of a named, live UI object on the screen, in pixels.
inline engine::Vec2 CentreOf(const std::string& name) {
  engine::SceneObject* o = engine::Find(name);
  if (!o) return engine::Vec2(-1.0f);
  engine::RectTransform* rect = o->GetComponent<engine::RectTransform>();
  return rect ? rect->screenRect().Center() : engine::Vec2(-1.0f);
}

// A tap on a named control, as a finger would make it.
inline bool TapOn(testsupport::World& world, const std::string& name) {
  engine::Vec2 at = CentreOf(name);
  if (at.x < 0.0f) return false;
  world.Tap(at);
  return true;
}

inline int CountEvents(const testsupport::World& world, const std::string& line) {
  int n = 0;
  for (const std::string& e : world.events()) n += e == line ? 1 : 0;
  return n;
}

}  // namespace navtest
