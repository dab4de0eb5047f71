#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "players/TouchState.h"

// Reduces the device's touches, once per frame, to one state, one screen position, one movement
// and one finger id. The cue turns that into aiming and ball-in-hand placement drags the cue ball
// with it. With several fingers down the last touch read in a frame wins.
class InputManager : public engine::Component {
 public:
  // Kept beside the touch sensitivity for mouse-driven builds; nothing reads it.
  float sensitivityMouse = 1.0f;
  // Set in the scene: factor on every touch movement.
  float sensitivityTouch = 1.0f;

  engine::Vec2 TouchPosition() const { return touchPosition; }
  void SetTouchPosition(engine::Vec2 position) { touchPosition = position; }
  engine::Vec2 DeltaTouchPosition() const { return deltaTouchPosition; }
  void SetDeltaTouchPosition(engine::Vec2 delta) { deltaTouchPosition = delta; }
  TouchState State() const { return touchState; }
  void SetState(TouchState state) { touchState = state; }
  int PointerId() const { return pointerId; }
  void SetPointerId(int id) { pointerId = id; }
  bool IsLocked() const { return locked; }
  bool IsIgnoringUI() const { return ignoreUI; }

  // With `ignore` set, a touch over a UI control ends the frame's scan, so the controls' fingers
  // never reach the aiming.
  void IgnoreUI(bool ignore) { ignoreUI = ignore; }
  // Forgets the touch and stops scanning until Unlock.
  void Lock();
  // Scanning resumes from the next frame; the state stays what Lock left.
  void Unlock() { locked = false; }

  void OnUpdate() override;

 private:
  // One frame's scan of the device's touches, in the device's order.
  void ScanTouches();

  engine::Vec2 touchPosition{0.0f};
  engine::Vec2 deltaTouchPosition{0.0f};
  TouchState touchState = TouchState::UNKNOWN;
  int pointerId = 0;
  bool ignoreUI = false;
  bool locked = false;
  bool touchStarted = false;
};
