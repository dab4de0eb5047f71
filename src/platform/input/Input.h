#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger this frame. Positions are pixels with the origin at the bottom left, y up.
struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};  ///< movement since the previous frame
};

enum class Key { Escape, Enter, Backspace, Delete, Left, Right, Home, End, Tab, F11, Space, Count };

/// This frame's touches, keys and typed text. Backends fill it once per frame (in the input step);
/// everything else only reads it.
class Input {
 public:
  static const std::vector<Touch>& touches() { return touches_; }
  static int touchCount() { return static_cast<int>(touches_.size()); }
  static const Touch* GetTouch(int index) {
    return index >= 0 && index < touchCount() ? &touches_[static_cast<size_t>(index)] : nullptr;
  }
  static bool GetKeyDown(Key k) { return keysDown_[static_cast<int>(k)]; }
  static bool GetKey(Key k) { return keysHeld_[static_cast<int>(k)]; }
  /// Text typed this frame (UTF-8).
  static const std::string& inputString() { return text_; }

  // ---- For backends ----
  /// Starts a frame: finished fingers leave, the rest turn stationary until they move, and a
  /// finger that landed and lifted within the last frame is reported lifted now.
  static void BeginFrame();
  static void FingerDown(int fingerId, Vec2 position);
  static void FingerMove(int fingerId, Vec2 position);
  static void FingerUp(int fingerId, Vec2 position);
  static void FingerCancel(int fingerId);
  static void KeyDown(Key k);
  static void KeyUp(Key k);
  static void AddText(const std::string& utf8) { text_ += utf8; }
  static void Reset();

 private:
  static Touch* Find(int fingerId);
  static void DropLift(int fingerId);
  static inline std::vector<Touch> touches_;
  /// Fingers that went down and up within one frame: the frame reports the press, and the
  /// release waits for the next one, so a wait for a press sees it and a button still gets both.
  static inline std::vector<Touch> liftNextFrame_;
  static inline bool keysDown_[static_cast<int>(Key::Count)] = {};
  static inline bool keysHeld_[static_cast<int>(Key::Count)] = {};
  static inline std::string text_;
};

}  // namespace engine
