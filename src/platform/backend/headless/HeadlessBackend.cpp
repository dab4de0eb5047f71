/*
 * Feeds scripted input to Input without opening a window. Each Queue call stores a closure with
 * its own copy of the arguments, and the next PumpEvents runs the closures in the order they were
 * queued.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/core/Screen.h"

namespace engine {

HeadlessBackend::HeadlessBackend(float frameStep, int width, int height) : frameStep_(frameStep) {
  Screen::width = width;
  Screen::height = height;
  Screen::dpi = 96.0f;
}

void HeadlessBackend::PumpEvents() {
  Input::BeginFrame();
  // Moving the queue out first means an event that queues another one cannot disturb this loop;
  // the new one waits for the next frame.
  auto events = std::move(pending_);
  pending_.clear();
  for (auto& e : events) e();
}

void HeadlessBackend::QueueFingerDown(int id, Vec2 p) {
  pending_.push_back([id, p] { Input::FingerDown(id, p); });
}
void HeadlessBackend::QueueFingerMove(int id, Vec2 p) {
  pending_.push_back([id, p] { Input::FingerMove(id, p); });
}
void HeadlessBackend::QueueFingerUp(int id, Vec2 p) {
  pending_.push_back([id, p] { Input::FingerUp(id, p); });
}
void HeadlessBackend::QueueFingerCancel(int id) {
  pending_.push_back([id] { Input::FingerCancel(id); });
}
void HeadlessBackend::QueueKey(Key key) {
  pending_.push_back([key] {
    Input::KeyDown(key);
    Input::KeyUp(key);
  });
}
void HeadlessBackend::QueueText(const std::string& utf8) {
  pending_.push_back([utf8] { Input::AddText(utf8); });
}

}  // namespace engine
