#pragma once
// What the display tests share: a headless world on a fresh in-memory profile store, sound on,
// the desktop advertising networks, and a match controller that pauses as the local match does.
#include <gtest/gtest.h>

#include <string>

#include "match/PoolManager.h"
#include "platform/ads/Advertising.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "support/World.h"

namespace screenstest {

struct PauseCalls {
  int pauses = 0;
  int unpauses = 0;
};

// Stops and restarts game time like the local match controller, and counts the calls (in the
// test's own record, which outlives the match when a button leaves the scene).
class PausingPoolManager : public PoolManager {
 public:
  PauseCalls* calls = nullptr;

  void PauseGame() override {
    ++calls->pauses;
    PoolManager::PauseGame();
    engine::Time::timeScale = 0.0f;
  }
  void UnpauseGame() override {
    ++calls->unpauses;
    PoolManager::UnpauseGame();
    engine::Time::timeScale = 1.0f;
  }
};

class ScreensTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::PreferenceStore::OpenInMemory();
    engine::AudioListener::SetVolume(1.0f);
    engine::AudioOutput::ClearLog();
    engine::Advertising::Reset();
  }
  void TearDown() override {
    engine::Advertising::Reset();
    engine::AudioListener::SetVolume(1.0f);
    engine::PreferenceStore::Close();
  }

  // Taps the middle of an object's rectangle on screen.
  void TapOn(const engine::SceneObject& object) {
    world.Tap(object.GetComponent<engine::RectTransform>()->screenRect().Center());
  }

  // Steps real time (the frame step is the same whether or not the game is paused).
  void StepSeconds(float seconds) { world.StepSeconds(seconds); }

  testsupport::World world;
};

// An object by its path of names below `root` ("Panel/PositiveBtn").
inline engine::SceneObject* Child(engine::SceneObject& root, const std::string& path) {
  engine::Transform* at = &root.transform();
  std::size_t start = 0;
  while (at && start <= path.size()) {
    std::size_t slash = path.find('/', start);
    at = at->Find(
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at ? &at->sceneObject() : nullptr;
}

}  // namespace screenstest
