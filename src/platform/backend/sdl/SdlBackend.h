#pragma once
// The real platform: an SDL2 window with a GL 3.3 core context, the mouse and touch screen as
// fingers, keys and typed text, the sound device, and a frame cap so an idle menu stays cheap.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Backend.h"
#include "platform/core/LaunchOptions.h"
#include "platform/backend/sdl/FrameTrace.h"
#include "platform/backend/sdl/PlayMeter.h"
#include "platform/render/Graphics.h"
#include "platform/render/LaunchPicture.h"

namespace engine {

class SdlBackend final : public Backend {
 public:
  /// Opens the window; none (logged) when there is no display or no GL 3.3.
  static std::unique_ptr<SdlBackend> Create(const LaunchOptions& options);
  ~SdlBackend() override;

  bool IsHeadless() const override { return false; }
  float FrameSeconds() override;
  void PumpEvents() override;
  /// Draws the frame (skipped when it would look like the one on screen) and shows it.
  void Present() override;
  bool QuitRequested() const override { return quit_; }
  int QuitStatus() const override { return quitStatus_; }
  /// The exit status when the screenshot asked for could not be written.
  static constexpr int ScreenshotFailed = 4;
  void SetScreenSaverEnabled(bool enabled) override;
  void StartTextInput() override;
  void StopTextInput() override;

  void ToggleFullscreen();
  /// Off: frames run as fast as they can (benchmarks); on: vsync or the 60 fps limiter.
  void SetFrameCap(bool on);
  /// Whether swapping waits for the display (otherwise the 60 fps limiter paces frames).
  bool vsync() const { return vsync_; }
  /// The drawing into this window's context.
  Graphics& graphics() { return *graphics_; }

 private:
  SdlBackend() = default;
  bool Open(const LaunchOptions& options);
  void UpdateDrawableSize();
  void HandleWindowEvent(const void* event);
  int FingerFor(long long sdlFinger, bool create);
  void TakeScreenshotIfDue();
  /// Whether the game paces its frames itself (no display that waits for its refresh).
  bool PacesItself() const;
  /// Sleeps until the next frame's slot.
  void WaitForFrameSlot();
  using Clock = std::chrono::steady_clock;
  /// One line of the frame trace (BAIZE_FRAME_TRACE) for the frame just shown.
  void Trace(Clock::time_point swapStart, Clock::time_point shown, std::clock_t cpu, bool swapped);
  /// The first frame in the window, the kept launch picture or the game's own (once).
  void ReportFirstFrame();
  /// Shows the kept launch picture, if there is one for the window's size; whether it did.
  bool ShowLaunchPicture();

  void* window_ = nullptr;              // SDL_Window
  void* context_ = nullptr;             // SDL_GLContext
  std::unique_ptr<Graphics> graphics_;  // lives while context_ does
  bool quit_ = false;
  int quitStatus_ = 0;
  bool vsync_ = false;
  bool paused_ = false;
  bool mouseDown_ = false;
  bool presented_ = false;
  bool firstReported_ = false;
  /// Until the launch screen's own first frame: the picture shown before it.
  std::unique_ptr<LaunchPicture> launchPicture_;
  long framesPresented_ = 0;
  long framesDrawn_ = 0;
  long framesOnLayer_ = 0;
  long layerDraws_ = 0;
  long layerMends_ = 0;
  PlayMeter meter_;
  FrameTrace trace_{std::getenv("BAIZE_FRAME_TRACE")};
  FrameTrace::Frame traced_{};
  std::uint64_t tracedChanges_ = 0;
  std::uint64_t tracedSteps_ = 0;
  bool capped_ = true;
  std::string screenshotPath_;
  double screenshotAfter_ = 0.0;
  std::unordered_map<long long, int> fingers_;
  Clock::time_point lastFrame_{};
  Clock::time_point nextSlot_{};
  int slowSwaps_ = 0;
  int measuredSwaps_ = 0;
};

}  // namespace engine
