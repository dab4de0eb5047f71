#pragma once
#include <string>

namespace engine {

/// What the frame loop needs from the platform: the real one is a window with sound, the
/// headless one has neither and steps at a fixed rate.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool IsHeadless() const = 0;
  /// Real seconds since the previous frame (the headless backend answers its fixed step).
  virtual float FrameSeconds() = 0;
  /// Delivers this frame's touches, keys and text into engine::Input; window events too.
  virtual void PumpEvents() = 0;
  /// Shows the drawn frame and waits out the frame cap.
  virtual void Present() = 0;
  /// The window was closed or the system asked the game to end.
  virtual bool QuitRequested() const = 0;
  /// The exit status the quit asks for: not 0 when the backend failed at what it was asked
  /// to do (a screenshot that could not be written).
  virtual int QuitStatus() const { return 0; }
  /// False keeps the screen from dimming or locking while the game runs.
  virtual void SetScreenSaverEnabled(bool enabled) = 0;
  /// Text entry for input fields (on phones this raises the keyboard).
  virtual void StartTextInput() {}
  virtual void StopTextInput() {}
};

}  // namespace engine
