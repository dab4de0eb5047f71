/*
 * Drives an engine over a headless backend in fixed frame steps. StepSeconds and StepUntil both go
 * through Step, which stops early once the engine is quitting.
 */
#include "support/EngineWorld.h"

#include <cmath>

#include "platform/core/Log.h"

namespace testsupport {

void Frames::Build(const std::function<void()>& build) {
  engine::Engine::BuildScope scope;
  build();
}

void Frames::Step(int frames) {
  for (int i = 0; i < frames && !engine_->quitting(); ++i) engine_->Tick(backend_->frameStep());
}

void Frames::StepSeconds(float seconds) {
  // Part of a frame counts as a whole one. The small subtraction absorbs rounding, so 1 second at
  // 1/60 gives 60 frames, not 61.
  int frames = static_cast<int>(std::ceil(seconds / backend_->frameStep() - 1e-4f));
  Step(frames);
}

bool Frames::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

EngineWorld::EngineWorld(float frameStep, int width, int height)
    : ownedBackend_(std::make_unique<engine::HeadlessBackend>(frameStep, width, height)) {
  engine::Log::SetQuiet(true);
  engine::EventLog::Clear();
  ownedEngine_ = std::make_unique<engine::Engine>(ownedBackend_.get());
  Drive(ownedEngine_.get(), ownedBackend_.get());
}

EngineWorld::~EngineWorld() { ownedEngine_.reset(); }

}  // namespace testsupport
