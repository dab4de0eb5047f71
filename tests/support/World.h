#pragma once
// The headless world every test builds on: a runtime with the headless backend, a fresh data
// folder, frames stepped at a fixed rate, scripted touches and keys, and readable state (the
// event lines and the sounds played start empty for each world).
#include <functional>
#include <memory>
#include <string>

#include "app/Runtime.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "support/EngineWorld.h"

namespace testsupport {

class World : public Frames {
 public:
  struct Options {
    std::string scene;  ///< loaded at once when not empty
    std::uint64_t seed = 1;
    bool seeded = true;  ///< false: a launch without --seed
    float frameStep = 1.0f / 60.0f;
    int width = 1280;
    int height = 720;
    bool autoplay = false;
    bool logEvents = false;  ///< print the event lines (they are recorded either way)
    std::string dataDir;     ///< empty: a fresh temporary folder, removed afterwards
    /// The first launches ask the player to rate the game, over whatever screen is up; worlds
    /// that are not about that prompt start as if it had been answered.
    bool askForRating = false;
  };

  World();
  explicit World(Options options);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  engine::Engine& engine() { return runtime_->engine(); }
  engine::HeadlessBackend& backend() { return *backend_; }
  app::Runtime& runtime() { return *runtime_; }
  const std::string& dataDir() const { return dataDir_; }

  /// Loads a scene of the build at once; false when it is not in the list.
  bool LoadScene(const std::string& name);

  // Input, delivered at the next frame.
  void TouchDown(int finger, engine::Vec2 pixel);
  void TouchMove(int finger, engine::Vec2 pixel);
  void TouchUp(int finger, engine::Vec2 pixel);
  void TouchCancel(int finger);
  /// Down, then `moves` frames of movement, then up: one frame per event.
  void Drag(int finger, engine::Vec2 from, engine::Vec2 to, int moves = 10);
  /// Down and up on the same spot, a frame apart.
  void Tap(engine::Vec2 pixel, int finger = 0);
  void Type(const std::string& text);
  void PressKey(engine::Key key);

  /// The event lines (scene, toast, popup) since the world was made.
  const std::vector<std::string>& events() const { return engine::EventLog::Lines(); }

  template <class T>
  T* Find(bool includeInactive = false) {
    return engine().FindObjectOfType<T>(includeInactive);
  }

 private:
  std::string dataDir_;
  bool ownsDataDir_ = false;
  std::unique_ptr<app::Runtime> runtime_;
};

}  // namespace testsupport
