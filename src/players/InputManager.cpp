/*
 * Each frame the scan folds the device's touches, phase by phase, into the shared fields, while
 * touchStarted carries over from frame to frame that a press was seen to begin. A frame without
 * touches changes nothing, so END and the last position stay readable until a later touch, a
 * setter or Lock replaces them.
 */
#include "players/InputManager.h"

#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace {

bool IsOverUI(int fingerId) {
  engine::EventSystem* events = engine::EventSystem::current();
  return events && events->IsPointerOverGameObject(fingerId);
}

}  // namespace

void InputManager::Lock() {
  touchStarted = false;
  touchPosition = engine::Vec2(0.0f);
  deltaTouchPosition = engine::Vec2(0.0f);
  touchState = TouchState::UNKNOWN;
  pointerId = 0;
  locked = true;
}

void InputManager::OnUpdate() { ScanTouches(); }

void InputManager::ScanTouches() {
  if (locked) return;
  for (const engine::Touch& touch : engine::Input::touches()) {
    // A finger on a control ends the scan: touches after it are not read this frame.
    if (ignoreUI && IsOverUI(touch.fingerId)) return;
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        touchStarted = true;
        touchState = TouchState::START;
        break;
      case engine::TouchPhase::Moved:
      case engine::TouchPhase::Stationary:
        // A finger whose Began was missed, for example because it went down while scanning was
        // locked, still moves the position but cannot raise STAY.
        if (touchStarted) touchState = TouchState::STAY;
        break;
      case engine::TouchPhase::Ended:
        touchStarted = false;
        touchState = TouchState::END;
        break;
      case engine::TouchPhase::Canceled:
        break;
    }
    touchPosition = touch.position;
    deltaTouchPosition = touch.deltaPosition * sensitivityTouch;
    pointerId = touch.fingerId;
  }
}
