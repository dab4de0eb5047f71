#pragma once
// The light fixture for tests of the engine layer: an engine on the headless backend, stepped at
// a fixed rate, and nothing else — no services, no scene list, no preference store. Tests of the
// game use World, which adds the runtime around the same stepping.
#include <functional>
#include <memory>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"

namespace testsupport {

/// Frame stepping over an engine and its headless backend (shared by both fixtures).
class Frames {
 public:
  /// Builds an ad-hoc scene with the given function (components wait for creation until it
  /// returns).
  void Build(const std::function<void()>& build);
  void Step(int frames = 1);
  void StepSeconds(float seconds);
  /// Steps until `done` holds, at most `maxFrames`; answers whether it held.
  bool StepUntil(const std::function<bool()>& done, int maxFrames);

 protected:
  Frames() = default;
  ~Frames() = default;
  void Drive(engine::Engine* engine, engine::HeadlessBackend* backend) {
    engine_ = engine;
    backend_ = backend;
  }
  engine::Engine* engine_ = nullptr;
  engine::HeadlessBackend* backend_ = nullptr;
};

class EngineWorld : public Frames {
 public:
  explicit EngineWorld(float frameStep = 1.0f / 60.0f, int width = 1280, int height = 720);
  ~EngineWorld();
  EngineWorld(const EngineWorld&) = delete;
  EngineWorld& operator=(const EngineWorld&) = delete;

  engine::Engine& engine() { return *engine_; }
  engine::HeadlessBackend& backend() { return *backend_; }

 private:
  std::unique_ptr<engine::HeadlessBackend> ownedBackend_;
  std::unique_ptr<engine::Engine> ownedEngine_;
};

}  // namespace testsupport
