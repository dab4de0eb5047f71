#pragma once
#include <functional>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace engine {

/// No window and no sound device: a fixed frame step as fast as the machine allows, and input
/// from a script (tests, --headless runs).
class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(float frameStep = 1.0f / 60.0f, int width = 1280, int height = 720);

  bool IsHeadless() const override { return true; }
  float FrameSeconds() override { return frameStep_; }
  void PumpEvents() override;
  void Present() override {}
  bool QuitRequested() const override { return quitRequested_; }
  void SetScreenSaverEnabled(bool enabled) override { screenSaverEnabled_ = enabled; }
  void StartTextInput() override { textInputActive_ = true; }
  void StopTextInput() override { textInputActive_ = false; }

  void SetFrameStep(float seconds) { frameStep_ = seconds; }
  float frameStep() const { return frameStep_; }
  bool screenSaverEnabled() const { return screenSaverEnabled_; }
  bool textInputActive() const { return textInputActive_; }
  void RequestQuit() { quitRequested_ = true; }

  // Scripted input, delivered at the next frame's input step.
  void QueueFingerDown(int fingerId, Vec2 position);
  void QueueFingerMove(int fingerId, Vec2 position);
  void QueueFingerUp(int fingerId, Vec2 position);
  void QueueFingerCancel(int fingerId);
  void QueueKey(Key key);
  void QueueText(const std::string& utf8);

 private:
  std::vector<std::function<void()>> pending_;
  float frameStep_;
  bool quitRequested_ = false;
  bool screenSaverEnabled_ = true;
  bool textInputActive_ = false;
};

}  // namespace engine
