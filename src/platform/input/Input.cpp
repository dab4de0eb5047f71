/*
 * Keeps the touch, key and text state of the current frame in static members, changed by backend
 * events. BeginFrame must run before a frame's events are fed in, because it clears what lasted
 * one frame only. A touch then goes from Began through Moved or Stationary to Ended or Canceled,
 * and leaves at the next BeginFrame.
 */
#include "platform/input/Input.h"

#include "platform/core/RunState.h"

#include <algorithm>

namespace engine {

namespace {
const RunState::Entry reset{[] { Input::Reset(); }};
}

void Input::BeginFrame() {
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) {
                                  return t.phase == TouchPhase::Ended ||
                                         t.phase == TouchPhase::Canceled;
                                }),
                 touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0.0f);
  }
  // Runs after the deltas are zeroed, so the delayed release keeps its movement: pressed at x 10
  // and lifted at x 14 within one frame, it now reports Ended with a delta of 4.
  for (const Touch& lift : liftNextFrame_)
    if (Touch* t = Find(lift.fingerId)) {
      t->deltaPosition = lift.position - t->position;
      t->position = lift.position;
      t->phase = TouchPhase::Ended;
    }
  liftNextFrame_.clear();
  std::fill(std::begin(keysDown_), std::end(keysDown_), false);
  text_.clear();
}

// The pointer goes into touches_, so adding or erasing a touch invalidates it.
Touch* Input::Find(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void Input::DropLift(int fingerId) {
  std::erase_if(liftNextFrame_, [fingerId](const Touch& t) { return t.fingerId == fingerId; });
}

void Input::FingerDown(int fingerId, Vec2 position) {
  // A release still waiting belongs to the earlier press and would end this new touch next frame.
  DropLift(fingerId);
  if (Touch* t = Find(fingerId)) {
    // A finger that lifted and landed again within one frame: report the new touch.
    *t = Touch{fingerId, TouchPhase::Began, position, Vec2(0.0f)};
    return;
  }
  touches_.push_back(Touch{fingerId, TouchPhase::Began, position, Vec2(0.0f)});
}

void Input::FingerMove(int fingerId, Vec2 position) {
  Touch* t = Find(fingerId);
  if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
  // Adds up, since several moves can arrive in one frame.
  t->deltaPosition += position - t->position;
  t->position = position;
  // A new touch stays Began even if it moves, so its press is not missed.
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::FingerUp(int fingerId, Vec2 position) {
  Touch* t = Find(fingerId);
  if (!t) return;
  if (t->phase == TouchPhase::Began) {
    DropLift(fingerId);
    liftNextFrame_.push_back(Touch{fingerId, TouchPhase::Ended, position, Vec2(0.0f)});
    return;
  }
  t->deltaPosition += position - t->position;
  t->position = position;
  t->phase = TouchPhase::Ended;
}

void Input::FingerCancel(int fingerId) {
  DropLift(fingerId);
  if (Touch* t = Find(fingerId)) t->phase = TouchPhase::Canceled;
}

void Input::KeyDown(Key k) {
  keysDown_[static_cast<int>(k)] = true;
  keysHeld_[static_cast<int>(k)] = true;
}

// Leaves keysDown_ set, so a key tapped within one frame still reads as pressed.
void Input::KeyUp(Key k) { keysHeld_[static_cast<int>(k)] = false; }

void Input::Reset() {
  touches_.clear();
  liftNextFrame_.clear();
  std::fill(std::begin(keysDown_), std::end(keysDown_), false);
  std::fill(std::begin(keysHeld_), std::end(keysHeld_), false);
  text_.clear();
}

}  // namespace engine
